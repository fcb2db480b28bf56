#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk/digests.h"

namespace quillmark {

// The program hashes no file itself: the image file of a drive is hashed by the helper
// quillmark-hash, run as
//
//   quillmark-hash IMAGE >DIGESTS
//
// which writes one line "file MD5 SHA1 SHA256" and, for a copier's container or an archive,
// a line "decoded MD5 SHA1 SHA256", and exits 0; or exits with the failure number that
// stopped it and says why on its standard error in one line, "quillmark-hash: " and the reason.

// What quillmark-hash writes for `digests`.
std::string HashToolOutput(const ImageDigests& digests);
// The digests in what quillmark-hash wrote; nothing when it is not of that form.
std::optional<ImageDigests> ParseHashToolOutput(std::string_view output);

// The quillmark-hash installed with the running program (see HelperProgram).
std::string InstalledHashTool();

// The digests of the image file `imagePath`, made by a run of `tool`. The tool opens the file
// read-only and runs for a few seconds at most (a floppy's image hashes in milliseconds).
// Throws Failure 72 when it cannot be run, fails (with its reason), crashes, stalls or writes
// what is not its digests.
ImageDigests HashOnTool(const std::string& tool, const std::string& imagePath);

// The checksums of the image file a drive is on the host, `target`, made by the installed
// quillmark-hash; none where `target` is no regular file (a directory; a device, whose whole
// read takes a minute on a floppy drive) or could not be hashed.
std::optional<ImageDigests> HashDriveImage(const std::string& target);

}  // namespace quillmark
