/*
 * Checks that the kind of a disk file is told from its leading bytes alone. A table pairs a file's
 * head with the kind expected and, for a container, the libdsk type name; one loop passes each
 * head to SniffImage and compares both results.
 */
#include "platform/disk/image_reader/image_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

using namespace std::string_literals;

TEST(SniffImage, TellsEachFileByItsFirstBytes) {
  // A FAT boot sector, as mkfs.fat writes one, begins with a jump.
  const std::string boot = "\xEB\x3C\x90mkfs.fat\0\x02\x01\x01\0\x02\xE0\0\x40\x0B\xF0"s;
  // The heads are std::string, not C strings, because many hold NUL bytes. The s suffix on such a
  // literal keeps what follows the first \0; without it "TD\0\xC6" would arrive as "TD".
  struct Case {
    const char* name;
    std::string head;
    ImageKind kind;
    const char* libdskType;
  };
  // The block store's literal is split after \x01 because the D of DSK is a hex digit and would be
  // taken into the escape.
  const Case kCases[] = {
      {"a FAT boot sector", boot, ImageKind::Raw, nullptr},
      {"an empty file", "", ImageKind::Raw, nullptr},
      {"a zip file", "PK\x03\x04\x14\0\0\0"s, ImageKind::Archive, nullptr},
      {"an empty zip file, which says it is empty", "PK\x05\x06\0\0"s, ImageKind::Archive, nullptr},
      {"a gzip file", "\x1F\x8B\x08\0"s, ImageKind::Archive, nullptr},
      {"ImageDisk", "IMD 1.18: 21/12/2026 03:36:44\r\n"s, ImageKind::Container, "imd"},
      {"Teledisk", "TD\0\xC6\x15\x02\x04"s, ImageKind::Container, "tele"},
      {"Teledisk, compressed", "td\0\xC6\x15\x02\x04"s, ImageKind::Container, "tele"},
      {"Teledisk's second volume is no start", "TD\x01\xC6"s, ImageKind::Raw, nullptr},
      {"CopyQM", "CQ\x14\0\x02\x01"s, ImageKind::Container, "copyqm"},
      {"CPCEMU", "MV - CPCEMU Disk-File\r\nDisk-Info\r\n"s, ImageKind::Container, "dsk"},
      {"extended CPCEMU", "EXTENDED CPC DSK File\r\nDisk-Info\r\n"s, ImageKind::Container, "edsk"},
      {"ApriDisk", "ACT Apricot disk image\x1A\x04\0"s, ImageKind::Container, "apridisk"},
      {"libdsk block store",
       "LBS\x01"
       "DSK\x02"s,
       ImageKind::Container, "ldbs"},
      {"SAP", "\x01SYSTEME D'ARCHIVAGE PUKALL S.A.P. "s, ImageKind::Container, "sap"},
      {"SAP's signature only at its place", "SYSTEME D'ARCHIVAGE PUKALL S.A.P. "s, ImageKind::Raw,
       nullptr},
      {"QRST", "QRST\0\0\x80"s, ImageKind::Container, "qrst"},
      {"YAZE", "<CPM_Disk>\0\0"s, ImageKind::Container, "ydsk"},
      {"a signature cut short", "IMD"s, ImageKind::Raw, nullptr},
      {"a name is not content", "disk.imd"s, ImageKind::Raw, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ImageContent content = SniffImage(c.head);
    EXPECT_EQ(content.kind, c.kind);
    // STREQ compares the text, and takes two null pointers as equal but null and "" as different.
    EXPECT_STREQ(content.libdskType, c.libdskType);
  }
}

}  // namespace
}  // namespace quillmark
