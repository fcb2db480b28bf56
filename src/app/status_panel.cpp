/*
 * Paints the status panel: the window first, then the texts that go on top of it. The settings,
 * the catalogue and the caller's state are only read, and the label count is worked out anew at
 * each drawing. The comment lines have their own function, so that they can be redrawn without the
 * rest.
 */
#include "app/status_panel.h"

#include "labels/label_geometry.h"
#include "ui/number_text.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

constexpr int kLabelFg = 4;  // red on light grey
constexpr int kPanelBg = 7;

void Label(Console& console, int row, int column, const std::string& text) {
  PrintAt(console, {row, column}, {kLabelFg, kPanelBg}, text);
}

}  // namespace

void DrawStatusPanel(Console& console, const Settings& settings, const Catalogue& catalogue,
                     const PanelState& state) {
  const DiskInfo& disk = catalogue.disk;
  DrawWindow(console, {12, 3, 23, 78}, {FrameStyle::DoubleHorizontal}, {1, kPanelBg},
             " Current Status ");
  // Row 23 is the window's bottom edge, so the name is written into the frame and has to follow
  // DrawWindow.
  PrintAt(console, {23, 61}, {1, kPanelBg}, " " + state.configName + " ");
  Label(console, 13, 5, "   Drive: " + settings.driveLetter);
  Label(console, 14, 5, "  Volume: " + disk.volume);
  Label(console, 15, 5, "# Copies: " + std::to_string(state.copyCount));
  Label(console, 16, 5, "Ptr Port: " + std::to_string(settings.printerPort));
  Label(console, 16, 24, "# Labels: " + std::to_string(CountLabels(catalogue, settings)));
  Label(console, 14, 38, "\xDD");
  Label(console, 15, 38, "\xDD");
  Label(console, 13, 43, " # Files:" + SignedText(disk.filesRead));
  Label(console, 14, 43, "Selected:" + SignedText(catalogue.count));
  Label(console, 13, 59, "   Free:" + SignedText(disk.freeBytes));
  Label(console, 14, 59, "  Total:" + SignedText(disk.totalBytes));
  Label(console, 15, 46, std::string(" Label Size: ") + StockOf(settings.labelSize).panelName);
  Label(console, 16, 45, std::string("Label Format: ") + FormatPanelName(settings.labelFormat));
  PrintAt(console, {17, 0}, {1, kPanelBg}, std::string(73, '\xCD'));
  DrawCommentLines(console, disk);
}

void DrawCommentLines(Console& console, const DiskInfo& disk) {
  for (int k = 1; k <= 5; ++k) {
    const std::string& comment = disk.diskComments[k - 1];
    // Comment 1 lands on row 18 and comment 5 on row 22, the last row above the bottom edge.
    PrintAt(console, {17 + k, 7}, {0, kPanelBg},
            "Comment #" + SignedText(k) + ": " + (comment.empty() ? "** NONE **" : comment));
  }
}

}  // namespace quillmark
