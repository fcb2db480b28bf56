#include "platform/disk/image_reader/image_kind.h"

#include <vector>

namespace quillmark {
namespace {

struct Signature {
  std::size_t offset;
  std::string_view magic;
  ImageContent content;
};

using namespace std::string_view_literals;
// The signatures the copiers write at the start of their files, and the libdsk driver of
// each. Formats without one (JV3, SIMH, CFI, MYZ80, NanoWasp) cannot be told from a raw image
// by content, so they read as raw images.
constexpr Signature kSignatures[] = {
    {0, "PK\x03\x04"sv, {ImageKind::Archive, nullptr}},  // a zip file's first local header
    {0, "PK\x05\x06"sv, {ImageKind::Archive, nullptr}},  // an empty zip file's directory end
    {0, "\x1F\x8B"sv, {ImageKind::Archive, nullptr}},    // gzip
    {0, "IMD "sv, {ImageKind::Container, "imd"}},        // ImageDisk
    {0, "TD\0"sv, {ImageKind::Container, "tele"}},       // Teledisk, first volume
    {0, "td\0"sv, {ImageKind::Container, "tele"}},       // the same, compressed
    {0, "CQ\x14"sv, {ImageKind::Container, "copyqm"}},   // CopyQM
    {0, "MV - CPC"sv, {ImageKind::Container, "dsk"}},    // CPCEMU
    {0, "EXTENDED CPC DSK File\r\nDisk-Info\r\n"sv, {ImageKind::Container, "edsk"}},
    {0, "ACT Apricot disk image\x1A\x04"sv, {ImageKind::Container, "apridisk"}},
    {0, "LBS\x01"sv, {ImageKind::Container, "ldbs"}},  // libdsk's own block store
    {1, "SYSTEME D'ARCHIVAGE PUKALL S.A.P. "sv, {ImageKind::Container, "sap"}},
    {0, "QRST"sv, {ImageKind::Container, "qrst"}},  // Quick Release Sector Transfer
    {0, "<CPM_Disk>"sv, {ImageKind::Container, "ydsk"}},
};

}  // namespace

ImageContent SniffImage(std::string_view head) {
  for (const Signature& s : kSignatures) {
    if (head.size() >= s.offset && head.substr(s.offset).starts_with(s.magic)) return s.content;
  }
  return {ImageKind::Raw, nullptr};
}

ImageContent SniffFile(SectorSource& file) {
  std::vector<std::uint8_t> head(kSniffBytes);
  head.resize(file.ReadAt(0, head));
  return SniffImage(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
}

}  // namespace quillmark
