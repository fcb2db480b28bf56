#include "copier_files.h"

#include <array>
#include <cstdint>

namespace quillmark::testing {
namespace {

constexpr std::size_t kSectorBytes = 512;

int Word(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

void Put(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int b = 0; b < size; ++b) bytes[at + b] = static_cast<char>(value >> (8 * b));
}

void Append(std::string& bytes, std::uint32_t value, int size) {
  bytes.resize(bytes.size() + size);
  Put(bytes, bytes.size() - size, value, size);
}

// Teledisk's CRC: polynomial 0xA097, starting at 0, the high bit first.
std::uint16_t TelediskCrc(const std::string& bytes) {
  std::uint16_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0xA097 : crc << 1);
    }
  }
  return crc;
}

// CopyQM's CRC of the disk's data: the reflected CRC-32 from 0, its table indexed by six bits
// only, as CopyQM itself computed it.
std::uint32_t CopyQmCrc(const std::string& bytes) {
  std::array<std::uint32_t, 64> table{};
  for (std::uint32_t i = 0; i < table.size(); ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320 : c >> 1;
    table[i] = c;
  }
  std::uint32_t crc = 0;
  for (unsigned char byte : bytes) crc = table[(byte ^ crc) & 0x3F] ^ (crc >> 8);
  return crc;
}

struct Geometry {
  int sectorsPerTrack;
  int heads;
  int cylinders;
};
Geometry GeometryOf(const std::string& raw) {
  Geometry g{Word(raw, 24), Word(raw, 26), 0};
  g.cylinders = static_cast<int>(raw.size() / kSectorBytes / g.sectorsPerTrack / g.heads);
  return g;
}

}  // namespace

std::string TelediskFile(const std::string& raw) {
  const Geometry g = GeometryOf(raw);
  // Signature, volume 0 of 1, version 2.1, 500 kbit/s, a 3.5" high-density drive, one step
  // per track, no comment, every sector kept, the sides.
  std::string file = std::string("TD\0\0\x15\x02\x04\0\0", 9) + static_cast<char>(g.heads);
  Append(file, TelediskCrc(file), 2);
  std::size_t at = 0;
  for (int cylinder = 0; cylinder < g.cylinders; ++cylinder) {
    for (int head = 0; head < g.heads; ++head) {
      std::string track{static_cast<char>(g.sectorsPerTrack), static_cast<char>(cylinder),
                        static_cast<char>(head)};
      file += track + static_cast<char>(TelediskCrc(track));
      for (int sector = 1; sector <= g.sectorsPerTrack; ++sector, at += kSectorBytes) {
        const std::string data = raw.substr(at, kSectorBytes);
        // Cylinder, head, sector, size code (512 bytes), no flags, the data's CRC.
        file += {static_cast<char>(cylinder),
                 static_cast<char>(head),
                 static_cast<char>(sector),
                 2,
                 0,
                 static_cast<char>(TelediskCrc(data))};
        Append(file, kSectorBytes + 1, 2);  // the encoding byte and the data
        file += '\0';                       // stored as it is
        file += data;
      }
    }
  }
  return file + '\xFF';  // the track that ends the image
}

std::string CopyQmFile(const std::string& raw) {
  const Geometry g = GeometryOf(raw);
  std::string header(133, '\0');
  header.replace(0, 3, "CQ\x14");
  header.replace(3, 25, raw, 11, 25);  // laid out as the boot sector's figures from byte 11
  header.replace(0x1C, 7, "minimal");  // the description
  Put(header, 0x59, 1, 1);             // high density
  Put(header, 0x5A, g.cylinders, 1);   // cylinders used
  Put(header, 0x5B, g.cylinders, 1);   // and on the disk
  Put(header, 0x5C, CopyQmCrc(raw), 4);
  header.replace(0x60, 11, raw, 43, 11);  // the volume label
  Put(header, 0x74, 1, 1);                // interleave
  int sum = 0;
  for (char c : header) sum += static_cast<unsigned char>(c);
  Put(header, 0x84, static_cast<std::uint32_t>(-sum), 1);  // the header's bytes sum to 0
  std::string file = header;
  for (std::size_t at = 0; at < raw.size(); at += kSectorBytes) {
    Append(file, kSectorBytes, 2);  // a positive length: that many bytes as they are
    file += raw.substr(at, kSectorBytes);
  }
  return file;
}

}  // namespace quillmark::testing
