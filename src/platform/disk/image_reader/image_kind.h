#pragma once
#include <string_view>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// What an image file holds, told by its first bytes and never by its name: archivists'
// files keep whatever extension their copier gave them.
enum class ImageKind {
  Raw,        // the disk's sectors one after another, as dd or rawrite wrote them
  Archive,    // a zip or gzip file around an image
  Container,  // a copier's own format (ImageDisk, Teledisk, CopyQM, ...), read through libdsk
};

struct ImageContent {
  ImageKind kind;
  const char* libdskType;  // the libdsk driver of a Container, else null
};

// The most leading bytes SniffImage looks at.
constexpr std::size_t kSniffBytes = 64;

// What `head`, the first bytes of a file (kSniffBytes of them or all it has), says the file is.
ImageContent SniffImage(std::string_view head);
// What the first bytes of `file` say it is; reads throw as SectorSource::ReadAt does.
ImageContent SniffFile(SectorSource& file);

}  // namespace quillmark
