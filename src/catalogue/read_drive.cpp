#include "catalogue/read_drive.h"

#include <string>
#include <utility>

#include "platform/text/cp437.h"
#include "ui/dialogs.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

void AskVolumeName(Console& console, DiskInfo& disk) {
  DrawWindow(console, {12, 20, 15, 60}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, {14, 9},
             "");
  PrintAt(console, {13, 0}, {14, 9}, "Enter Volume name below or press enter.");
  disk.volume = VolumeAsTyped(EditField(console, 14, 33, -12, {14, 9}, "", disk.volume));
}

// Some directory of the disk could not be read: its entries are missing from the catalogue,
// and so from the labels, which the user learns before naming the disk.
void SayNotReadCompletely(Console& console) {
  ErrorTone(console);
  DrawWindow(console, {12, 9, 14, 69}, {FrameStyle::Single, Shadow::BelowLeft}, {14, 4}, "");
  ScrollingPrompt(console, 13, 0, {14, 4}, " Disk not read completely!   Any key to continue...  ");
}

}  // namespace

std::string VolumeAsTyped(const std::string& typed) {
  // An empty answer still names the disk: twelve characters 255, which show as blanks.
  return typed.empty() ? std::string(12, '\xFF') : UpperCase(typed.substr(0, 12));
}

char DriveToRead(const Settings& settings, const Drives& drives) {
  return settings.driveLetter.empty() ? drives.CurrentDrive() : UpperCase(settings.driveLetter[0]);
}

void ReadDrive(Console& console, Catalogue& catalogue, const Settings& settings,
               const DiskReading& reading) {
  // Everything but the disk comments goes at once, so that an abandoned read leaves no
  // figures of the previous disk beside its vanished rows.
  auto diskComments = std::move(catalogue.disk.diskComments);
  catalogue = Catalogue{};
  catalogue.disk.diskComments = diskComments;
  PrintAt(console, {12, 0}, {4, 7}, "  - Reading -  ");

  catalogue = CollectCatalogue(reading, DriveToRead(settings, reading.dos.drives()));
  catalogue.disk.diskComments = std::move(diskComments);
  if (!catalogue.complete) SayNotReadCompletely(console);

  if (settings.volumePrompt) AskVolumeName(console, catalogue.disk);
  PrintAt(console, {12, 0}, {4, 7}, "  - Sorting -  ");
  // On the screen while the rows are sorted, however short that is.
  console.machine().Present();
  SortCatalogue(catalogue);
}

}  // namespace quillmark
