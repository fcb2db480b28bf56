/*
 * Streams a DFXML document through libxml2's text writer to a descriptor, element by element. The
 * constructor opens the root and writes the creator; the caller then gives the source, puts a
 * volume's files between StartVolume and EndVolume, and calls Finish, because destruction alone
 * does not close the open elements. Nesting follows from call order only, so an element that is
 * started must be ended before its parent. Names and other free text pass through XmlSafeText
 * before libxml2 escapes them, and a negative result from the library becomes a Failure.
 */
#include "dfxml/dfxml_document.h"

#include <libxml/xmlwriter.h>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

const xmlChar* Xml(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// The length of the UTF-8 character at the start of `text` and its code point, or 0 when the
// bytes there are no well-formed character.
std::size_t Utf8Character(std::string_view text, char32_t& point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // C0 and C1 could only begin over-long forms, and F5 upwards would pass U+10FFFF; these and
  // stray continuation bytes (80-BF) get length 0.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (length == 0 || length > text.size()) return 0;
  // The mask strips the length bits from the lead byte. For E2 82 AC it leaves 2, and the loop
  // then makes 0x82 and 0x20AC.
  point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  // Over-long forms, surrogates and points past U+10FFFF are no characters.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF) return 0;
  return length;
}

bool XmlCarries(char32_t point) {
  if (point < 0x20) return point == '\t' || point == '\n' || point == '\r';
  return point != 0xFFFE && point != 0xFFFF;
}

}  // namespace

std::string XmlSafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  while (!text.empty()) {
    char32_t point = 0;
    const std::size_t length = Utf8Character(text, point);
    if (length == 0 || !XmlCarries(point)) {
      safe += kReplacement;
      // A malformed byte is skipped alone, so decoding resumes at the very next byte; a
      // well-formed character that XML forbids is skipped whole. Either costs one U+FFFD.
      text.remove_prefix(length == 0 ? 1 : length);
      continue;
    }
    safe.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return safe;
}

// Owns the libxml2 writer and turns its C result codes into exceptions. Being defined here, it
// keeps libxml2 out of the header.
struct DfxmlDocument::Writer {
  xmlTextWriterPtr writer = nullptr;
  ~Writer() {
    // Still null when the constructor throws before a writer was made.
    if (writer) xmlFreeTextWriter(writer);
  }

  static void Check(int result) {
    // The library returns a byte count or -1, so zero is a success.
    if (result < 0) throw Failure(DosError::DeviceIoError, "standard output");
  }
  void Start(const char* name) { Check(xmlTextWriterStartElement(writer, Xml(name))); }
  void End() { Check(xmlTextWriterEndElement(writer)); }
  void Attribute(const char* name, const std::string& value) {
    // c_str() would end the value at an embedded NUL, but XmlSafeText has already replaced each
    // NUL by U+FFFD, so nothing is cut off.
    Check(xmlTextWriterWriteAttribute(writer, Xml(name), Xml(XmlSafeText(value).c_str())));
  }
  void Text(const char* name, const std::string& value) {
    Check(xmlTextWriterWriteElement(writer, Xml(name), Xml(XmlSafeText(value).c_str())));
  }
  void Number(const char* name, std::uint64_t value) { Text(name, std::to_string(value)); }
  void Hashes(const Digests& digests) {
    const std::pair<const char*, const std::string*> kinds[] = {
        {"md5", &digests.md5}, {"sha1", &digests.sha1}, {"sha256", &digests.sha256}};
    for (const auto& [type, value] : kinds) {
      Start("hashdigest");
      Attribute("type", type);
      Check(xmlTextWriterWriteString(writer, Xml(value->c_str())));
      End();
    }
  }
  void Time(const char* name, const std::optional<DfxmlTime>& time) {
    // An unknown time leaves the element out altogether.
    if (!time) return;
    Start(name);
    Attribute("prec", time->precision);
    Check(xmlTextWriterWriteString(writer, Xml(time->when.c_str())));
    End();
  }
};

DfxmlDocument::DfxmlDocument(int fd, const std::string& program, const std::string& commandLine)
    : writer_(std::make_unique<Writer>()) {
  xmlOutputBufferPtr output = xmlOutputBufferCreateFd(fd, nullptr);
  if (output == nullptr) throw Failure(DosError::DeviceIoError, "standard output");
  writer_->writer = xmlNewTextWriter(output);  // which frees `output` with itself
  if (writer_->writer == nullptr) {
    // No writer took ownership of the buffer, so it has to be closed here.
    xmlOutputBufferClose(output);
    throw Failure(DosError::DeviceIoError, "standard output");
  }
  Writer& w = *writer_;
  Writer::Check(xmlTextWriterSetIndent(w.writer, 1));
  Writer::Check(xmlTextWriterSetIndentString(w.writer, Xml("  ")));
  Writer::Check(xmlTextWriterStartDocument(w.writer, "1.0", "UTF-8", nullptr));
  // Stays open after the constructor: everything written later nests inside it until Finish.
  w.Start("dfxml");
  w.Attribute("xmlns", "http://www.forensicswiki.org/wiki/Category:Digital_Forensics_XML");
  w.Attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
  w.Attribute("version", "1.1.1");
  w.Start("metadata");
  w.Text("dc:type", "Disk Image");
  w.End();
  w.Start("creator");
  w.Attribute("version", "1.0");
  w.Text("program", program);
  w.Text("version", QM_VERSION);
  w.Start("execution_environment");
  w.Text("command_line", commandLine);
  w.End();
  w.End();
}

DfxmlDocument::~DfxmlDocument() = default;

void DfxmlDocument::Source(const std::string& imageName,
                           const std::optional<ImageDigests>& digests) {
  Writer& w = *writer_;
  w.Start("source");
  w.Text("image_filename", imageName);
  if (digests) {
    w.Hashes(digests->file);
    if (digests->decoded) {
      w.Start("decoded_image");
      w.Hashes(*digests->decoded);
      w.End();
    }
  }
  w.End();
}

// Leaves the volume element open so that the following File calls nest in it; EndVolume closes it.
void DfxmlDocument::StartVolume(const DfxmlVolume& volume) {
  Writer& w = *writer_;
  w.Start("volume");
  w.Attribute("offset", std::to_string(volume.offset));
  w.Number("partition_offset", volume.offset);
  w.Number("sector_size", volume.sectorSize);
  w.Number("block_size", volume.clusterSize);
  w.Text("ftype_str", volume.type);
  w.Number("block_count", volume.clusterCount);
  w.Number("free_block_count", volume.freeClusters);
}

void DfxmlDocument::File(const DfxmlFile& file) {
  Writer& w = *writer_;
  w.Start("fileobject");
  w.Text("filename", file.path);
  w.Text("name_type", file.directory ? "d" : "r");
  w.Number("filesize", file.size);
  // The state is in the element's name; the text is "1" either way.
  w.Text(file.allocated ? "alloc" : "unalloc", "1");
  w.Time("mtime", file.modified);
  w.Time("atime", file.accessed);
  w.Time("crtime", file.created);
  if (!file.runs.empty()) {
    w.Start("byte_runs");
    for (const ByteRun& run : file.runs) {
      w.Start("byte_run");
      w.Attribute("file_offset", std::to_string(run.fileOffset));
      // Run offsets count from the start of the medium: a run at 40448 in a volume starting at
      // 32256 gets fs_offset 8192. The subtraction is unsigned, so volumeOffset must not exceed
      // the run's offset.
      w.Attribute("fs_offset", std::to_string(run.mediumOffset - file.volumeOffset));
      w.Attribute("img_offset", std::to_string(run.mediumOffset));
      w.Attribute("len", std::to_string(run.length));
      w.End();
    }
    w.End();
  }
  if (file.digests) w.Hashes(*file.digests);
  if (!file.error.empty()) w.Text("error", file.error);
  w.End();
}

void DfxmlDocument::EndVolume() {
  writer_->End();
}

void DfxmlDocument::Finish() {
  // Closes whatever elements are still open, dfxml included. The flush comes after it so that the
  // closing tags are pushed out too and a failed write is still reported.
  Writer::Check(xmlTextWriterEndDocument(writer_->writer));
  Writer::Check(xmlTextWriterFlush(writer_->writer));
}

}  // namespace quillmark
