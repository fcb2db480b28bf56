/*
 * Gets label drawings from an external render tool and builds the page that shows them.
 * DrawnLabels lets LabelJob write its bytes into memory, hands them to the tool and reads the
 * result back from a ScratchFolder. LabelsPage takes a finished PNG, measures it with PngSize and
 * embeds it through Base64, so the preview needs no second request. Its PNG and PDF links carry
 * the stock and format chosen on the page.
 */
#include "web/label_pages.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "disk_library/library_text.h"
#include "labels/label_job.h"
#include "platform/machine/failure.h"
#include "platform/printer/render_tool.h"
#include "web/html_text.h"
#include "web/page_layout.h"
#include "web/tool_answer.h"

namespace quillmark {
namespace {

// A folder of its own for one drawing, gone with everything in it when the drawing is read.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "quillmark-web-XXXXXX").string();
    // mkdtemp replaces the X's inside `name` itself, so path_ can be set only afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
      throw Failure(DosError::DeviceFault, name, "no folder can be made for the drawing");
    }
    path_ = name;
  }
  ~ScratchFolder() {
    // With an error_code remove_all reports a failing file system without throwing; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file that cannot be opened gives an empty string, which PngSize reports as 0 by 0.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Base64(const std::string& bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes form one 24-bit number, which is cut into four 6-bit digits from the top.
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) text += kDigits[(n >> shift) & 63];
  }
  // One or two bytes left over are filled up with zero bits, and "=" stands for each missing
  // digit: "M" (0x4D) gives the digits 19 and 16, then two signs, "TQ==".
  if (i < bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    text += kDigits[(n >> 18) & 63];
    text += kDigits[(n >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

// The options run from 1 to `count`; a `chosen` outside them marks none as selected. The name
// "Stock" sends the field stock, and any other name sends format.
std::string Choice(const char* name, int chosen, int count) {
  std::string html = std::string("<label>") + name + " <select name=\"" +
                     (std::string(name) == "Stock" ? "stock" : "format") + "\">";
  for (int i = 1; i <= count; ++i) {
    html += "<option" + std::string(i == chosen ? " selected" : "") + ">" + std::to_string(i) +
            "</option>";
  }
  return html + "</select></label> ";
}

// Two decimal places: 406 pixels at 203 dpi are "2.00". `dpi` must not be 0.
std::string Inches(int pixels, int dpi) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(pixels) / dpi);
  return text;
}

}  // namespace

std::vector<ShippedSheet> ShippedSheets(const std::string& tool, int stock) {
  std::vector<ShippedSheet> sheets;
  for (const std::string& line :
       ToolAnswer({tool, "--list-sheets", "--stock", std::to_string(stock)})) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // The cells are separated by tabs, and the sixth is the template's path, by which the shipped
    // sheets are told from the others. The count is tested first, so a shorter line is skipped
    // before fields[5] is touched.
    if (fields.size() < 6 || !fields[5].ends_with(".sheet") ||
        fields[5].find("/share/quillmark/sheets/") == std::string::npos) {
      continue;
    }
    sheets.push_back({fields[0], fields[1] + ", " + fields[2] + ", " + fields[3]});
  }
  return sheets;
}

std::string DrawnLabels(const std::string& tool, const RecordedRead& read, const Settings& settings,
                        bool pdf, int dpi, const std::string& sheet) {
  RenderOptions options;
  options.format = pdf ? OutputFormat::Pdf : OutputFormat::Png;
  options.paper = pdf ? Paper::Letter : Paper::Continuous;
  options.dpi = pdf ? 0 : dpi;
  options.stock = settings.labelSize;
  options.sheet = sheet;
  // Must live until the return: FileBytes has read the output by the time the folder is removed.
  // It is removed as well when the job or the tool throws.
  const ScratchFolder folder;
  const std::string output = folder.path() + (pdf ? "/labels.pdf" : "/labels.png");
  // `read` is const, so the job works on a copy of its catalogue.
  Catalogue catalogue = read.catalogue;
  std::string stream;
  // The callback gathers the whole job in `stream` before the tool is started on it.
  LabelJob(catalogue, settings, 1, {.write = [&](const std::string& bytes) { stream += bytes; }});
  RenderOnTool(tool, stream, options, output);
  return FileBytes(output);
}

PixelSize PngSize(const std::string& png) {
  // The signature, then the IHDR chunk: its length and type, then width and height.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  // Big-endian, the highest byte first: 00 00 01 2C is 1 * 256 + 44 = 300. The length check above
  // covers both numbers, at offsets 16 and 20.
  const auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
  };
  return {number(16), number(20)};
}

std::string LabelsPage(const RecordedRead& read, int stock, int format, const std::string& png,
                       int dpi, const std::vector<ShippedSheet>& sheets) {
  const std::string disk = "/disk/" + std::to_string(read.diskId);
  // Goes into href attributes, so its "&" is written as an entity, which the browser turns back.
  const std::string chosen =
      "stock=" + std::to_string(stock) + "&amp;format=" + std::to_string(format);
  const PixelSize size = PngSize(png);
  // Drawn at `dpi` and shown at 96 CSS pixels an inch: the labels at their true size.
  const auto cssPixels = [&](int pixels) { return std::to_string((pixels * 96 + dpi / 2) / dpi); };
  std::string body = "<h1>Labels of <a href=\"" + disk + "\">disk " + std::to_string(read.diskId) +
                     "</a>: " + HtmlText(LibraryText(read.catalogue.disk.volume)) + "</h1>\n" +
                     "<form method=\"get\" action=\"" + disk + "/labels\">" +
                     Choice("Stock", stock, 6) + Choice("Format", format, 4) +
                     "<button>Show</button></form>\n";
  body += "<p class=\"note\">At true size when the browser shows the page at 100%: " +
          Inches(size.width, dpi) + " by " + Inches(size.height, dpi) + " inches. <a href=\"" +
          disk + "/labels.png?" + chosen + "\">PNG</a> <a href=\"" + disk + "/labels.pdf?" +
          chosen + "\">PDF</a></p>\n";
  // The width and height are rounded to the nearest CSS pixel by adding half of `dpi` before
  // dividing: 105 pixels at 300 dpi are (10080 + 150) / 300 = 34, for an exact 33.6.
  body +=
      "<img class=\"preview\" id=\"preview\" alt=\"The labels as they print\" "
      "src=\"data:image/png;base64," +
      Base64(png) + "\" width=\"" + cssPixels(size.width) + "\" height=\"" +
      cssPixels(size.height) + "\">\n<h2>PDF on a sheet</h2>\n<ul id=\"sheets\">";
  for (const ShippedSheet& sheet : sheets) {
    // The name is encoded for the URL in the link and escaped for HTML in the text shown.
    body += "<li><a href=\"" + disk + "/labels.pdf?" + chosen +
            "&amp;sheet=" + UrlComponent(sheet.name) + "\">" + HtmlText(sheet.name) +
            "</a> <span class=\"note\">" + HtmlText(sheet.description) + "</span></li>\n";
  }
  return HtmlPage("Labels of disk " + std::to_string(read.diskId), body + "</ul>\n");
}

}  // namespace quillmark
