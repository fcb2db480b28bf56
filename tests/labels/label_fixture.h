#pragma once
#include <string>

#include "records/catalogue.h"
#include "records/settings.h"
#include "support/dos_stamp.h"

namespace quillmark::testing {

// Epson-style printer codes, one distinct sequence for each of the ten.
inline Settings LabelSettings(int labelSize, int labelFormat) {
  Settings settings;
  settings.labelSize = labelSize;
  settings.labelFormat = labelFormat;
  settings.printerPort = 1;
  settings.tagline = "Quillmark - labels that fit every disk.";  // 39 characters
  settings.codeBytes = {
      "\x1bW1",  // Expand: double width on
      "\x1bW0",  // ExpandOff
      "\x0f",    // Condensed (SI)
      "\x12",    // CondensedOff (DC2)
      "\x1b"
      "E",  // BoldOn: emphasized
      "\x1b"
      "F",       // BoldOff
      "\x1bS1",  // Subscript
      "\x1bT",   // SubscriptOff
      "\x1b"
      "0",      // LineSet: 1/8 inch line spacing
      "\x1b@",  // Reset
  };
  return settings;
}

inline FileEntry File(const char* name, std::uint16_t date, std::uint16_t time, std::uint32_t size,
                      const char* comment = "") {
  return {name, date, time, size, {kDosArchive}, comment, ""};
}

inline FileEntry Directory(const char* name) {
  return {name, std::nullopt, 0, 0, {kDosDirectory}, "", ""};  // as read: no date kept
}

// A read disk of twenty rows in name order: directories, the volume label, sizes from 0 to
// more than seven digits, file comments, and two disk comments, one over 42 characters.
inline Catalogue LabelCatalogue() {
  Catalogue catalogue;
  const FileEntry rows[] = {
      File("AUTOEXEC.BAT", DosDate(1992, 1, 5), DosTime(13, 5, 8), 312, "Start-up commands"),
      {"BACKUP_1.992", std::nullopt, 0, 0, {kDosVolumeLabel}, "", ""},
      File("CONFIG.SYS  ", DosDate(1993, 12, 31), DosTime(23, 59, 58), 128),
      Directory("DOCS        "),
      File("EMPTY.DAT   ", DosDate(1994, 3, 14), DosTime(9, 26, 54), 0, "Zero bytes on purpose"),
      Directory("GAMES       "),
      File("HUGE.ARC    ", DosDate(1995, 7, 4), DosTime(0, 0, 0), 12345678,
           "More than seven digits"),
      File("LETTER.DOC  ", DosDate(1990, 10, 10), DosTime(8, 15, 0), 23456),
      File("MANUAL.TXT  ", DosDate(1992, 2, 29), DosTime(16, 44, 44), 1457664, "The whole manual"),
      File("NOTES.TXT   ", DosDate(1993, 6, 1), DosTime(12, 30, 0), 1234,
           "A comment of thirty-eight characters.."),
      File("PROGRAM.EXE ", DosDate(1991, 11, 11), DosTime(3, 33, 32), 123456),
      File("README.1ST  ", DosDate(1999, 9, 9), DosTime(21, 9, 8), 4096, "Read me first"),
      File("REPORT.WK1  ", DosDate(1994, 4, 15), DosTime(17, 0, 0), 65535),
      File("SETUP.COM   ", DosDate(1980, 1, 1), DosTime(0, 0, 0), 1),
      Directory("SOURCE      "),
      Directory("TOOLS       "),
      File("UTIL.ZIP    ", DosDate(1998, 8, 8), DosTime(8, 8, 8), 9999999, "Utilities"),
      File("VERYLONG.NAM", DosDate(2007, 12, 25), DosTime(19, 7, 6), 77777),
      File("XTREE.EXE   ", DosDate(1995, 5, 5), DosTime(5, 5, 4), 234567, "File manager"),
      File("ZZ.ZZ       ", DosDate(2003, 1, 2), DosTime(1, 2, 2), 99),
  };
  for (const FileEntry& row : rows) catalogue.entries[catalogue.count++] = row;
  catalogue.disk.volume = "BACKUP_1992";
  catalogue.disk.readDate = CalendarDate{2026, 12, 20};
  catalogue.disk.totalBytes = 1457664;
  catalogue.disk.freeBytes = 362496;
  catalogue.disk.filesRead = 22;
  catalogue.disk.diskComments = {"Backup of the accounts, December 1993", "",
                                 "Second comment: longer than forty-two characters.", "", ""};
  return catalogue;
}

}  // namespace quillmark::testing
