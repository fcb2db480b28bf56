/*
 * Holds the quoted includes below src/ to a table of allowed layers. Source lines go through
 * QuotedInclude and become Edge values, whose two paths FolderOf turns into layer folders for
 * Violations to look up. The tests apply this to the real tree, check the table itself, and try
 * the checker on edges with known answers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "layering/layer_table.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(QM_SOURCE_DIR) / "src";

// The layer folder a path below src/ belongs to: its first component, or the first two under
// platform/; "main" for a file right in src/.
std::string FolderOf(const fs::path& relative) {
  // ui/console.h gives ui, platform/disk/dos.h gives platform/disk and main.cpp gives main. The
  // path must not be empty, as its first part is read at once.
  auto part = relative.begin();
  const std::string first = part->string();
  if (std::next(part) == relative.end()) return "main";
  if (first != "platform") return first;
  return first + "/" + std::next(part)->string();
}

// Both paths count from src/: IncludesUnder makes file relative to it, and included is taken as
// the source spells it. FolderOf can therefore read them alike.
struct Edge {
  std::string file;
  std::string included;
};

// The file a line names in a quoted include ("#include \"ui/console.h\""), if it is one.
std::optional<std::string> QuotedInclude(std::string_view line) {
  const auto skipBlanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skipBlanks();
  // Anything but a quote here, such as the < of a system header, makes no edge.
  if (!line.starts_with('"')) return std::nullopt;
  const std::size_t end = line.find('"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  // A copy, since the view points into the caller's line, which the next getline overwrites.
  return std::string(line.substr(1, end - 1));
}

// Each quoted include of every source file under `root`, with the file that holds it.
std::vector<Edge> IncludesUnder(const fs::path& root) {
  std::vector<Edge> edges;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (const std::optional<std::string> included = QuotedInclude(line)) {
        edges.push_back({fs::relative(entry.path(), root).string(), *included});
      }
    }
  }
  return edges;
}

// The edges of `edges` that the table does not allow, one line each.
std::vector<std::string> Violations(const Layers& layers, const std::vector<Edge>& edges) {
  std::vector<std::string> violations;
  for (const Edge& edge : edges) {
    const std::string from = FolderOf(edge.file);
    const std::string to = FolderOf(edge.included);
    // The search for .. covers the whole path: ui/../app/app.h would otherwise count as folder ui
    // and pass as an include within it. Folders without a row in the table are reported here too,
    // even when both ends are the same folder.
    if (edge.included.find("..") != std::string::npos || !layers.contains(from) ||
        !layers.contains(to)) {
      violations.push_back(edge.file + " includes " + edge.included + " outside the layers");
    } else if (from != to && !Reachable(layers, from).contains(to)) {
      violations.push_back(edge.file + " includes " + edge.included + ": " + from + " -> " + to +
                           " runs sideways or upward");
    }
  }
  return violations;
}

TEST(IncludeEdges, EveryIncludeInTheSourcesRunsDownTheTable) {
  const std::vector<Edge> edges = IncludesUnder(kSourceRoot);
  // With no edges the loop below would pass without having checked anything.
  ASSERT_FALSE(edges.empty());
  for (const std::string& violation : Violations(IncludeTable(), edges)) ADD_FAILURE() << violation;
}

TEST(IncludeEdges, TheTableIsATreeOverEveryFolder) {
  const Layers layers = IncludeTable();
  for (const auto& [folder, below] : layers) {
    SCOPED_TRACE(folder);
    // Reachable does not add the starting folder by itself, so finding it there means a cycle.
    EXPECT_FALSE(Reachable(layers, folder).contains(folder)) << "a folder reaches itself";
    // Reachable skips a name that has no row, so a misspelt one would go unnoticed without this.
    for (const std::string& name : below) EXPECT_TRUE(layers.contains(name)) << name;
  }
  // A source without a quoted include makes no edge, so folders are looked up from the files
  // themselves as well.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceRoot)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    const std::string folder = FolderOf(fs::relative(entry.path(), kSourceRoot));
    EXPECT_TRUE(layers.contains(folder)) << folder << " is not in the table";
  }
}

TEST(IncludeEdges, CatchesWhatRunsUpSidewaysOrOutOfTheTree) {
  const Layers layers = IncludeTable();
  struct Case {
    const char* name;
    Edge edge;
    bool allowed;
  };
  // Just the text of these paths counts, and no file is opened. The verdicts rest on the real
  // table, so a change there can turn a case.
  const Case cases[] = {
      {"down one layer", {"catalogue/view_files.cpp", "ui/pick_list.h"}, true},
      {"down through a layer", {"catalogue/read_drive.h", "platform/disk/dos.h"}, true},
      {"within the folder", {"ui/window.cpp", "ui/console.h"}, true},
      {"from main", {"main.cpp", "app/app.h"}, true},
      {"up", {"ui/console.h", "app/app.h"}, false},
      {"sideways in the domain", {"labels/print_labels.cpp", "config/printer_code.h"}, false},
      {"sideways in the platform",
       {"platform/printer/printer_ports.cpp", "platform/disk/dos.h"},
       false},
      {"the toolkit to the DOS services",
       {"ui/pick_list.cpp", "device_queries/list_directory.h"},
       false},
      {"out of the tree", {"ui/window.cpp", "../app/app.h"}, false},
      {"an unknown folder", {"ui/window.cpp", "nowhere/thing.h"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Violations(layers, {c.edge}).empty(), c.allowed);
  }
}

}  // namespace
}  // namespace quillmark
