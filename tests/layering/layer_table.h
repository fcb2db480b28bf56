#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quillmark {

// Each layer folder with the folders below it that it names.
using Layers = std::map<std::string, std::set<std::string>>;

// A file of lines "folder: below below ...", blank lines and # comments skipped; a folder named
// on several lines names the union of them.
inline Layers ReadTable(const std::filesystem::path& file) {
  Layers layers;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    const std::size_t colon = line.find(':');
    std::istringstream below(line.substr(colon + 1));
    std::set<std::string>& allowed = layers[line.substr(0, colon)];
    for (std::string folder; below >> folder;) allowed.insert(folder);
  }
  return layers;
}

// Every folder a folder may reach: the ones it names and, through them, all below.
inline std::set<std::string> Reachable(const Layers& layers, const std::string& folder) {
  std::set<std::string> reached;
  std::vector<std::string> open{folder};
  while (!open.empty()) {
    const std::string next = open.back();
    open.pop_back();
    const auto row = layers.find(next);
    if (row == layers.end()) continue;
    for (const std::string& below : row->second) {
      if (reached.insert(below).second) open.push_back(below);
    }
  }
  return reached;
}

// The include table beside the layering tests.
inline Layers IncludeTable() {
  return ReadTable(std::filesystem::path(QM_SOURCE_DIR) / "tests/layering/allowed_edges.txt");
}

}  // namespace quillmark
