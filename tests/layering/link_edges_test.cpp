#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "layering/layer_table.h"

namespace quillmark {
namespace {

// What `from` reaches that `to` does not, joined by blanks.
std::string Missing(const std::set<std::string>& from, const std::set<std::string>& to) {
  std::string missing;
  for (const std::string& folder : from) {
    if (!to.contains(folder)) missing += " " + folder;
  }
  return missing;
}

// The build writes what each layer's library (and each program) links in the table's form; a
// folder must reach through its links exactly the folders it may include: no fewer, or a
// permitted include would not compile, and no more, or the link would hide an edge the table
// forbids.
TEST(LinkEdges, EachLayerLinksWhatTheTableLetsItInclude) {
  const Layers includes = IncludeTable();
  const Layers links =
      ReadTable(std::filesystem::path(QM_BINARY_DIR) / "tests/layering/link_edges.txt");
  ASSERT_FALSE(links.empty());
  for (const auto& [folder, below] : links) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(includes.contains(folder)) << "a library of a folder the table lacks";
    const std::set<std::string> linked = Reachable(links, folder);
    const std::set<std::string> allowed = Reachable(includes, folder);
    EXPECT_EQ(Missing(linked, allowed), "") << "linked, though the table forbids it";
    EXPECT_EQ(Missing(allowed, linked), "") << "in the table, but not linked";
  }
  for (const auto& [folder, below] : includes) EXPECT_TRUE(links.contains(folder)) << folder;
}

}  // namespace
}  // namespace quillmark
