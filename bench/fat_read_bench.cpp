// Bytes read from a 1.44 MB floppy image, against the least a drive must give for the same
// work: the boot sector, the FAT sectors the walks along the directories' chains touch (the
// whole FAT where the free space is counted, as a catalogue does), and each directory's
// sectors up to its end mark, or up to the last entry kept where the catalogue fills first.
// The bytes are the same on every run, so each figure is measured once:
//   1. the FAT reader alone listing every directory of a full floppy (its own count);
//   2. quillmark-catalogue reading that floppy (its reads from the image, traced by strace);
//   3. quillmark-catalogue reading a floppy whose entries pass the catalogue's 254 (traced).
// Each line gives the bytes read, the least, the ratio and the goal (1.00).
//   BUILD/bench/fat_read_bench
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk/fat/fat_volume.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTools[] = "export MTOOLS_SKIP_CHECK=1 TZ=UTC LANG=C; ";
constexpr int kCatalogueEntries = 254;
constexpr std::uint64_t kSlotBytes = 32;

bool Run(const std::string& command) {
  return std::system((kTools + command).c_str()) == 0;
}

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen((kTools + command).c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  ::pclose(pipe);
  return text;
}

void WriteFile(const std::string& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'q');
}

// One directory of a floppy made for the benchmark, in the order a catalogue lists them (the
// root, the first level, then the second).
struct Directory {
  std::string path;  // as mtools names it: "::" for the root, "::DIR0/INNER"
  int entries = 0;   // "." and ".." included
};

struct Floppy {
  std::string image;  // empty when the tools failed
  std::vector<Directory> directories;
};

// `count` directories of `files` files each below the root (those of the n-th directory
// `bytes` / n long), and DIR0\INNER; with `filler`, a last file in INNER takes the rest of the
// disk. The names are 8.3 in upper case, so that no
// directory holds long-name slots.
Floppy MakeFloppy(const std::string& dir, const std::string& name, int count, int files,
                  std::size_t bytes, bool filler) {
  Floppy floppy;
  const std::string image = dir + "/" + name + ".img";
  const std::string i = " -i " + image;
  fs::create_directories(dir + "/files");
  if (!Run("mkfs.fat -C " + image + " 1440 >/dev/null")) return floppy;
  floppy.directories.push_back({"::", count});
  for (int d = 0; d < count; ++d) {
    const std::string path = "::DIR" + std::to_string(d);
    std::string names;
    for (int f = 0; f < files; ++f) {
      const std::string file = dir + "/files/F" + std::to_string(d) + "_" + std::to_string(f);
      WriteFile(file, bytes / (d + 1));
      names += " " + file;
    }
    if (!Run("mmd" + i + " " + path + " && mcopy" + i + names + " " + path + "/")) return floppy;
    floppy.directories.push_back({path, 2 + files + (d == 0 ? 1 : 0)});
  }
  if (!Run("mmd" + i + " ::DIR0/INNER")) return floppy;
  floppy.directories.push_back({"::DIR0/INNER", 2 + (filler ? 1 : 0)});
  if (filler) {
    const quillmark::VolumeSpace space = quillmark::OpenFatVolume(image)->Space();
    WriteFile(dir + "/files/FILLER", std::size_t{space.freeClusters} * space.bytesPerSector);
    if (!Run("mcopy" + i + " " + dir + "/files/FILLER ::DIR0/INNER/")) return floppy;
  }
  floppy.image = image;
  return floppy;
}

// The clusters of a directory's chain in order, as mshowfat lists them: "<2> <563-564>". Read
// without std::regex, on which GCC 12 warns under the sanitizers.
std::vector<std::uint32_t> Chain(const std::string& image, const std::string& path) {
  std::vector<std::uint32_t> clusters;
  const std::string shown = Output("mshowfat -i " + image + " " + path);
  for (std::size_t open = shown.find('<'); open != std::string::npos;
       open = shown.find('<', open + 1)) {
    std::istringstream ranges(shown.substr(open + 1, shown.find('>', open) - open - 1));
    for (std::string range; ranges >> range;) {
      const std::size_t dash = range.find('-');
      const auto first = static_cast<std::uint32_t>(std::stoul(range.substr(0, dash)));
      const auto last = dash == std::string::npos
                            ? first
                            : static_cast<std::uint32_t>(std::stoul(range.substr(dash + 1)));
      for (std::uint32_t c = first; c <= last; ++c) clusters.push_back(c);
    }
  }
  return clusters;
}

// The slots of each directory a read must see: every entry and the end mark, until a
// catalogue of `keep` entries is full; then no more ("." and ".." are no catalogue entries).
std::vector<std::uint64_t> SlotsNeeded(const Floppy& floppy, int keep) {
  std::vector<std::uint64_t> slots;
  for (const Directory& d : floppy.directories) {
    const int dots = d.path == "::" ? 0 : 2;
    const int kept = std::min(keep, d.entries - dots);
    keep -= kept;
    const bool all = kept == d.entries - dots && keep > 0;
    slots.push_back(kept == 0 && !all ? 0
                                      : static_cast<std::uint64_t>(dots + kept + (all ? 1 : 0)));
  }
  return slots;
}

// The least bytes for reading the directories as far as `slots` says, with the whole FAT
// (`wholeFat`) or only the entries the walks along the directories' chains need.
std::uint64_t LeastBytes(const Floppy& floppy, const std::vector<std::uint64_t>& slots,
                         bool wholeFat) {
  const quillmark::FatVolume fat(quillmark::OpenSectorFile(floppy.image));
  const quillmark::FatGeometry& g = fat.geometry();
  std::uint64_t sectors = 1;  // the boot sector
  std::set<std::uint64_t> fatSectors;
  for (std::size_t d = 0; d < floppy.directories.size(); ++d) {
    if (slots[d] == 0) continue;
    const std::uint64_t wanted = (slots[d] * kSlotBytes + g.bytesPerSector - 1) / g.bytesPerSector;
    if (floppy.directories[d].path == "::") {
      sectors += std::min<std::uint64_t>(wanted, g.rootSectors);
      continue;
    }
    const std::vector<std::uint32_t> chain = Chain(floppy.image, floppy.directories[d].path);
    const std::uint64_t allocated = chain.size() * g.sectorsPerCluster;
    sectors += std::min(wanted, allocated);
    // The FAT entry of each cluster but the last one read, or of every cluster where the
    // directory has no end mark and its chain must be followed to the end.
    const std::uint64_t clusters =
        (std::min(wanted, allocated) + g.sectorsPerCluster - 1) / g.sectorsPerCluster;
    const std::uint64_t stepped = wanted > allocated ? chain.size() : clusters - 1;
    for (std::uint64_t c = 0; c < stepped; ++c) {
      const std::uint64_t at = chain[c] + chain[c] / 2;  // FAT12: three bytes for two entries
      fatSectors.insert(at / g.bytesPerSector);
      fatSectors.insert((at + 1) / g.bytesPerSector);
    }
  }
  sectors += wholeFat ? g.sectorsPerFat : fatSectors.size();
  return sectors * g.bytesPerSector;
}

// Every byte the FAT reader takes from the image to list every directory, walking down from
// the root.
std::uint64_t ListEverything(quillmark::Volume& volume, const quillmark::VolumePath& directory) {
  std::uint64_t entries = 0;
  for (const quillmark::VolumeEntry& e : volume.List(directory)) {
    ++entries;
    if ((e.attributes & 0x10) && e.name != "." && e.name != "..") {
      quillmark::VolumePath below = directory;
      below.push_back(e.name);
      entries += ListEverything(volume, below);
    }
  }
  return entries;
}

std::uint64_t ReaderBytes(const std::string& image) {
  quillmark::FatVolume volume(quillmark::OpenSectorFile(image));
  ListEverything(volume, {});
  return volume.bytesRead();
}

// The number after the last " = " of a traced call: what it returned.
long long Result(const std::string& line) {
  const std::size_t at = line.rfind(" = ");
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 3);
}

// The bytes quillmark-catalogue reads from `image` while it catalogues drive A: the read and
// pread64 calls that strace sees on a descriptor opened on the image. Negative when the run
// cannot be traced.
long long TracedBytes(const std::string& image, const std::string& dir) {
  const std::string trace = dir + "/trace.txt";
  const std::string catalogue = std::string(QM_BINARY_DIR) + "/src/quillmark-catalogue";
  if (!Run("QM4_A=" + image + " strace -qq -e trace=open,openat,read,pread64,close -o " + trace +
           " " + catalogue + " A: >/dev/null")) {
    return -1;
  }
  std::ifstream lines(trace);
  std::set<long long> descriptors;
  long long bytes = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos) continue;
    const std::string call = line.substr(0, paren);
    const long long fd = std::atoll(line.c_str() + paren + 1);
    if (call == "open" || call == "openat") {
      if (line.find("\"" + image + "\"") != std::string::npos) descriptors.insert(Result(line));
    } else if (call == "close") {
      descriptors.erase(fd);
    } else if (descriptors.count(fd) != 0 && Result(line) > 0) {
      bytes += Result(line);
    }
  }
  return bytes;
}

void Report(const char* figure, long long bytes, std::uint64_t least) {
  if (bytes < 0) {
    std::printf("%s: could not be measured\n", figure);
    return;
  }
  std::printf("%s: %lld bytes read, least %llu, ratio %.2f (goal 1.00)\n", figure, bytes,
              static_cast<unsigned long long>(least),
              static_cast<double>(bytes) / static_cast<double>(least));
}

}  // namespace

int main() {
  const std::string dir = (fs::temp_directory_path() / "qm_fat_read_bench").string();
  fs::remove_all(dir);
  const Floppy full = MakeFloppy(dir, "full", 4, 40, 7000, true);
  const Floppy past = MakeFloppy(dir, "past", 4, 100, 1000, false);
  if (full.image.empty() || past.image.empty()) {
    std::fprintf(stderr, "fat_read_bench: mkfs.fat or mtools failed\n");
    return 1;
  }
  const std::vector<std::uint64_t> everything = SlotsNeeded(full, 1 << 30);
  Report("FAT reader listing every directory of a full floppy",
         static_cast<long long>(ReaderBytes(full.image)), LeastBytes(full, everything, false));
  Report("quillmark-catalogue of the full floppy (strace)", TracedBytes(full.image, dir),
         LeastBytes(full, SlotsNeeded(full, kCatalogueEntries), true));
  Report("quillmark-catalogue of a floppy past the 254-entry cap (strace)",
         TracedBytes(past.image, dir),
         LeastBytes(past, SlotsNeeded(past, kCatalogueEntries), true));
  fs::remove_all(dir);
  return 0;
}
