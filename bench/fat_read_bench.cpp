// How much of a full 1.44 MB floppy the FAT reader takes to list every directory, against the
// least a drive must give: the boot sector, one copy of the FAT and every directory sector.
// Reported as Google Benchmark counters (bytes_read, least_bytes, ratio): listing alone (/0),
// and with the free space the read command also asks for, which takes the whole FAT (/1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/disk/fat/fat_volume.h"

namespace {

constexpr char kTools[] = "export MTOOLS_SKIP_CHECK=1 TZ=UTC LANG=C; ";
constexpr int kDirectories = 4;
constexpr int kFilesPerDirectory = 40;
constexpr std::size_t kFileBytes = 7000;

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

struct Floppy {
  std::string image;  // empty when the tools failed
  std::uint64_t leastBytes = 0;
};

void WriteFile(const std::string& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'q');
}

// Clusters the named directories occupy, as mshowfat lists them: "<4-6 9>". Read without
// std::regex, on which GCC 12 warns under the sanitizers.
std::uint64_t DirectoryClusters(const std::string& image, const std::string& names) {
  std::uint64_t clusters = 0;
  std::string shown = Output("mshowfat -i " + image + names);
  for (std::size_t open = shown.find('<'); open != std::string::npos;
       open = shown.find('<', open + 1)) {
    std::istringstream ranges(shown.substr(open + 1, shown.find('>', open) - open - 1));
    for (std::string range; ranges >> range;) {
      const std::size_t dash = range.find('-');
      const std::uint64_t first = std::stoull(range.substr(0, dash));
      const std::uint64_t last =
          dash == std::string::npos ? first : std::stoull(range.substr(dash + 1));
      clusters += last - first + 1;
    }
  }
  return clusters;
}

// Four directories of forty files, one holding a fifth, and a last file that fills the disk.
Floppy MakeFullFloppy() {
  Floppy floppy;
  std::string dir = (std::filesystem::temp_directory_path() / "qm_fat_read_bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/files");
  std::string image = dir + "/full.img";
  std::string i = " -i " + image;
  std::string names;
  if (!Run("mkfs.fat -C " + image + " 1440 >/dev/null")) return floppy;
  for (int d = 0; d < kDirectories; ++d) {
    std::string name = "::DIR" + std::to_string(d);
    std::string files;
    for (int f = 0; f < kFilesPerDirectory; ++f) {
      std::string path = dir + "/files/f" + std::to_string(d) + "_" + std::to_string(f) + ".dat";
      WriteFile(path, kFileBytes / (d + 1));
      files += " " + path;
    }
    if (!Run("mmd" + i + " " + name + " && mcopy" + i + files + " " + name + "/")) return floppy;
    names += " " + name;
  }
  if (!Run("mmd" + i + " ::DIR0/INNER")) return floppy;
  names += " ::DIR0/INNER";
  std::unique_ptr<quillmark::Volume> volume = quillmark::OpenFatVolume(image);
  quillmark::VolumeSpace space = volume->Space();
  WriteFile(dir + "/files/filler.dat", std::size_t{space.freeClusters} * space.bytesPerSector);
  if (!Run("mcopy" + i + " " + dir + "/files/filler.dat ::DIR0/INNER/")) return floppy;

  quillmark::FatVolume fat(quillmark::OpenSectorFile(image));
  const quillmark::FatGeometry& g = fat.geometry();
  std::uint64_t sectors =
      1 + g.sectorsPerFat + g.rootSectors + DirectoryClusters(image, names) * g.sectorsPerCluster;
  floppy.leastBytes = sectors * g.bytesPerSector;
  floppy.image = image;
  return floppy;
}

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

void BM_ListFullFloppy(benchmark::State& state) {
  static const Floppy floppy = MakeFullFloppy();
  if (floppy.image.empty()) {
    state.SkipWithError("mkfs.fat or mtools failed");
    return;
  }
  std::uint64_t bytesRead = 0;
  std::uint64_t entries = 0;
  for (auto _ : state) {
    quillmark::FatVolume volume(quillmark::OpenSectorFile(floppy.image));
    entries = ListEverything(volume, {});
    if (state.range(0) == 1) volume.Space();
    bytesRead = volume.bytesRead();
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["bytes_read"] = static_cast<double>(bytesRead);
  state.counters["least_bytes"] = static_cast<double>(floppy.leastBytes);
  state.counters["ratio"] = static_cast<double>(bytesRead) / static_cast<double>(floppy.leastBytes);
}
BENCHMARK(BM_ListFullFloppy)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
