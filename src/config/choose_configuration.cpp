#include "config/choose_configuration.h"

#include <optional>
#include <vector>

#include "config/config_name.h"
#include "config/load_configuration.h"
#include "device_queries/list_directory.h"
#include "records/entry_texts.h"
#include "ui/colours.h"
#include "ui/file_list_view.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

using namespace colours;

constexpr Frame kShadowedFrame{FrameStyle::DoubleHorizontal, Shadow::BelowLeft};
constexpr int kVisibleRows = 5;
// Room for every configuration file a home directory is likely to hold; more are not listed.
constexpr std::size_t kTableRows = 255;

// The name the user marked in the list, the last one when several are; nothing when none is.
std::optional<std::string> MarkedName(const std::vector<FileEntry>& table,
                                      const std::vector<bool>& marks) {
  std::optional<std::string> name;
  for (std::size_t g = 0; g < table.size() && g < marks.size(); ++g) {
    if (marks[g]) name = table[g].name;
  }
  return name;
}

// What the user picked from the listed files: the marked name, and whether there was any
// file to mark at all.
struct Pick {
  std::optional<std::string> marked;
  bool listedAny = false;
};

Pick PickConfigurationFile(Console& console, Dos& dos, const std::string& homeDir,
                           int searchAttributes) {
  std::vector<FileEntry> table(kTableRows);
  table.resize(ListDirectory(dos, homeDir + "*.CFG", table, searchAttributes).found);
  DrawWindow(console, {13, 14, 16, 68}, kShadowedFrame, {kWhite, kBrown}, "");
  PrintAt(console, {14, 0}, {kYellow, kBrown},
          " Press <SPACEBAR> to Select File - Then Press Enter");
  PrintAt(console, {15, 0}, {kWhite, kBrown}, std::string(41, '\xC4'));
  const std::vector<bool> marks = FileListView(console, 16, 16, {kYellow, kBrown}, {kWhite, kBrown},
                                               kShadowedFrame, kVisibleRows, FileListLines(table));
  return {MarkedName(table, marks), !table.empty()};
}

}  // namespace

void ChooseConfiguration(Console& console, Dos& dos, const DosFiles& files, Settings& settings,
                         std::string& configName, const ChooserOptions& options) {
  const std::string nameInUse = configName;
  for (;;) {
    const Pick pick =
        PickConfigurationFile(console, dos, options.homeDir, options.searchAttributes);
    configName = pick.marked.value_or(configName);
    options.drawStatusPanel();
    // Listed names are padded with blanks after the extension; the name rule cuts them off.
    configName = NormaliseConfigName(configName);
    const ConfigStatus status =
        LoadConfiguration(console, dos, files, settings, options.homeDir, configName);
    options.drawCommentLines();
    if (status == ConfigStatus::Read) return;
    // With no file to mark, another round could only fail again: the settings stay as they
    // were, and so does the name of their file.
    if (!pick.listedAny) {
      configName = nameInUse;
      return;
    }
    configName.clear();
  }
}

}  // namespace quillmark
