#pragma once
#include <string>
#include <vector>

#include "platform/disk/digests.h"
#include "platform/disk/volume.h"

namespace quillmark {

// The digests of a host file, read once from start to end without being held whole. Throws
// Failure 53 when it does not exist, 70 when it may not be read, 71 for a FIFO, a socket or
// a device that holds no medium, 57 on an I/O error.
Digests HashHostFile(const std::string& hostPath);

// The digests of an image file as it is, and, when its content is a copier's container or an
// archive, of the sector image it decodes to (decoded by quillmark-unpack, as the FAT reader
// reads it). Throws as HashHostFile does, and Failure 72 when the container cannot be
// decoded.
ImageDigests HashImageFile(const std::string& hostPath);

// The digests of one file of a volume, read from its clusters (a FAT disk) or from the host
// file (a host directory, whose links and special files are read as its listing treats them).
// A file whose data ends early is hashed as far as it could be read and marked broken.
// `longPath` is left for the caller. Throws Failure 53 when the file does not exist, 75 for
// a directory, 76 when a directory on its way does not exist.
FileDigests HashVolumeFile(Volume& volume, const VolumePath& file);

// Every file of a volume at every level, in the order a listing gives them (each directory's
// entries in disk order, then those of its sub-directories in turn), each hashed as
// HashVolumeFile does. Directories and the volume label are not listed; a directory that
// cannot be read is left out, as one deeper than DOS paths reach. Throws as the volume's
// listing of the root does.
std::vector<FileDigests> HashVolumeFiles(Volume& volume);

}  // namespace quillmark
