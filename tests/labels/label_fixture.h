#pragma once
#include <string>

#include "records/catalogue.h"
#include "records/settings.h"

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

inline FileEntry File(const char* name, const char* date, const char* time, const char* size,
                      const char* comment = "") {
  return {name, date, time, size, "_____A", comment};
}

inline FileEntry Directory(const char* name) {
  return {name, "          ", "          ", "  <DIR>", "____D_", ""};
}

// A read disk of twenty rows in name order: directories, the volume label, sizes from 0 to
// more than seven digits, file comments, and two disk comments, one over 42 characters.
inline Catalogue LabelCatalogue() {
  Catalogue catalogue;
  const FileEntry rows[] = {
      File("AUTOEXEC.BAT", " 1-05-1992", " 1:05:08pm", "    312", "Start-up commands"),
      {"BACKUP_1.992", "          ", "          ", "  <VOL>", "___V__", ""},
      File("CONFIG.SYS  ", "12-31-1993", "11:59:58pm", "    128"),
      Directory("DOCS        "),
      File("EMPTY.DAT   ", " 3-14-1994", " 9:26:54am", "      0", "Zero bytes on purpose"),
      Directory("GAMES       "),
      File("HUGE.ARC    ", " 7-04-1995", "12:00:00am", " 12057K", "More than seven digits"),
      File("LETTER.DOC  ", "10-10-1990", " 8:15:00am", "  23456"),
      File("MANUAL.TXT  ", " 2-29-1992", " 4:44:44pm", "1457664", "The whole manual"),
      File("NOTES.TXT   ", " 6-01-1993", "12:30:00pm", "   1234",
           "A comment of thirty-eight characters.."),
      File("PROGRAM.EXE ", "11-11-1991", " 3:33:32am", " 123456"),
      File("README.1ST  ", " 9-09-1999", " 9:09:08pm", "   4096", "Read me first"),
      File("REPORT.WK1  ", " 4-15-1994", " 5:00:00pm", "  65535"),
      File("SETUP.COM   ", " 1-01-1980", "12:00:00am", "      1"),
      Directory("SOURCE      "),
      Directory("TOOLS       "),
      File("UTIL.ZIP    ", " 8-08-1998", " 8:08:08am", "9999999", "Utilities"),
      File("VERYLONG.NAM", "12-25-2007", " 7:07:06pm", "  77777"),
      File("XTREE.EXE   ", " 5-05-1995", " 5:05:04am", " 234567", "File manager"),
      File("ZZ.ZZ       ", " 1-02-2003", " 1:02:02am", "     99"),
  };
  for (const FileEntry& row : rows) catalogue.entries[catalogue.count++] = row;
  catalogue.disk.volume = "BACKUP_1992";
  catalogue.disk.readDate = "12/20/2026";
  catalogue.disk.totalBytes = 1457664;
  catalogue.disk.freeBytes = 362496;
  catalogue.disk.filesRead = 22;
  catalogue.disk.diskComments = {"Backup of the accounts, December 1993", "",
                                 "Second comment: longer than forty-two characters.", "", ""};
  return catalogue;
}

}  // namespace quillmark::testing
