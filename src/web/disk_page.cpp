/*
 * Builds the HTML page of one disk from the library database. DiskPage loads the recorded read and
 * the events, then joins the fragments that the helpers return as strings. The helpers share no
 * state; PageWrites is handed down to those that can write, and decides whether the page carries
 * forms for saving comments and printing or only shows the text. The tree is the one part with a
 * class of its own, as it needs an index by directory.
 */
#include "web/disk_page.h"

#include <map>
#include <vector>

#include "disk_library/library_queries.h"
#include "disk_library/library_report.h"
#include "disk_library/library_text.h"
#include "web/html_text.h"
#include "web/library_pages.h"
#include "web/page_layout.h"

namespace quillmark {
namespace {

// Puts html in as it is, so the caller escapes its own values first and may pass markup, such as a
// span.
std::string Fact(const char* name, const std::string& html) {
  return std::string("<dt>") + name + "</dt><dd>" + html + "</dd>";
}

// Both kinds of form on the page, for comments and for printing, post this hidden field.
std::string TokenField(const PageWrites& writes) {
  return "<input type=\"hidden\" name=\"csrf\" value=\"" + HtmlText(writes.token) + "\">";
}

// A missing accession or serial reads as "none", while the entries for a failure, a partial read
// and a newer partial read appear only when they apply.
std::string Facts(const RecordedRead& read, const PrintCount& prints) {
  const ReadSource& source = read.source;
  std::string html =
      "<dl class=\"facts\" id=\"facts\">" + Fact("Id", std::to_string(read.diskId)) +
      Fact("UUID", HtmlText(read.uuid)) +
      Fact("Accession", HtmlText(read.accession.empty() ? "none" : read.accession)) +
      Fact("Serial", HtmlText(source.serial ? SerialText(*source.serial) : "none")) +
      Fact("Read", HtmlText(source.readAt + " from drive " + std::string(1, source.drive))) +
      Fact("Read from", "<span class=\"name\">" + HtmlText(source.target) + "</span>");
  if (!read.failure.empty()) html += Fact("Unread", HtmlText(read.failure));
  if (!read.catalogue.complete) html += Fact("Partial", "some directories could not be read");
  if (read.newerPartial) html += Fact("Newer partial read", HtmlText(*read.newerPartial));
  const DiskInfo& disk = read.catalogue.disk;
  html += Fact("Size", std::to_string(disk.totalBytes) + " bytes, " +
                           std::to_string(disk.freeBytes) + " free");
  html += Fact("Printed", prints.printed == 0 ? std::string("never")
                                              : std::to_string(prints.printed) +
                                                    " times, last on " + HtmlText(prints.last));
  return html + "</dl>\n";
}

std::string Links(std::int64_t diskId) {
  const std::string disk = "/disk/" + std::to_string(diskId);
  return "<p id=\"downloads\">Download: <a href=\"" + disk + "/export.csv\">CSV</a> <a href=\"" +
         disk + "/export.json\">JSON</a> <a href=\"" + disk +
         "/dfxml.xml\">DFXML</a> \u2014 <a href=\"" + disk + "/labels\">Labels</a></p>\n";
}

// An empty `from` gives an empty string, so callers append the note without a test.
std::string FromNote(const std::string& from) {
  return from.empty()
             ? ""
             : " <span class=\"note\">(typed on the read of " + HtmlText(from) + ")</span>";
}

// A form that saves one comment. `kind` ends the address and also serves as class, label and start
// of the id; `number` names the hidden field that holds `value`. For disk 7, kind disk-comment,
// number line and value 3, it posts csrf, line=3 and text to /disk/7/disk-comment, from an input
// with the id disk-comment-3. `kind` and `number` go in unescaped, so they must stay plain
// literals.
std::string CommentField(std::int64_t diskId, const PageWrites& writes, const char* kind,
                         const char* number, int value, const std::string& text, int width) {
  const std::string id = std::string(kind) + "-" + std::to_string(value);
  return "<form class=\"inline\" method=\"post\" action=\"/disk/" + std::to_string(diskId) + "/" +
         kind + "\">" + TokenField(writes) + "<input type=\"hidden\" name=\"" + number +
         "\" value=\"" + std::to_string(value) + "\"><input class=\"" + kind +
         "\" type=\"text\" name=\"text\" id=\"" + id + "\" maxlength=\"" + std::to_string(width) +
         "\" value=\"" + HtmlText(text) + "\" aria-label=\"" + kind + " " + std::to_string(value) +
         "\"> <button>Save</button></form>";
}

std::string DiskComments(const RecordedRead& read, const PageWrites& writes) {
  std::string html = "<h2>Disk comments</h2>\n<ol id=\"disk-comments\">";
  for (int line = 1; line <= 5; ++line) {
    // Lines count from 1 on the page and in the form, but from 0 in the arrays.
    const std::string text = LibraryText(read.catalogue.disk.diskComments[line - 1]);
    html += "<li>";
    html += writes.allowed && read.failure.empty()
                ? CommentField(read.diskId, writes, "disk-comment", "line", line, text, 54)
                : "<span class=\"name\">" + HtmlText(text) + "</span>";
    html += FromNote(read.diskCommentFrom[line - 1]) + "</li>\n";
  }
  return html + "</ol>\n";
}

std::string Rows(const RecordedRead& read, const PageWrites& writes) {
  const Catalogue& catalogue = read.catalogue;
  std::string html =
      "<h2>Catalogue</h2>\n<table id=\"rows\"><tr><th>Row</th><th>Path</th><th>Size</th>"
      "<th>Date</th><th>Time</th><th>Attributes</th><th>Comment</th></tr>\n";
  for (int i = 1; i <= catalogue.count; ++i) {
    const ExportRow row = RowFields(catalogue.row(i));
    // An entry in the root has an empty directory and gets no leading backslash; README in DOCS
    // becomes DOCS\README.
    const std::string path = row.directory.empty() ? row.name : row.directory + "\\" + row.name;
    // commentFrom may be shorter than the catalogue, even empty; rows past its end get no note.
    const std::string from =
        static_cast<std::size_t>(i - 1) < read.commentFrom.size() ? read.commentFrom[i - 1] : "";
    html += "<tr id=\"row-" + std::to_string(i) + "\"><td class=\"number\">" + std::to_string(i) +
            "</td><td class=\"name\">" + HtmlText(path) + "</td><td class=\"number\">" + row.size +
            "</td><td>" + row.date + "</td><td>" + row.time + "</td><td class=\"name\">" +
            row.attributes + "</td><td>" +
            (writes.allowed
                 ? CommentField(read.diskId, writes, "file-comment", "row", i, row.comment, 38)
                 : HtmlText(row.comment)) +
            FromNote(from) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

// The listing as nested lists, a directory's entries below it, every level open, so that the
// whole tree reads without a script and each directory can still be folded.
class Tree {
 public:
  explicit Tree(const std::vector<ListedEntry>& listing) : listing_(listing) {
    // byFolder_ maps a directory path to the positions of its entries, in listing order; the root
    // is the empty path. The listing itself is held by reference, so it must outlive the Tree.
    for (std::size_t i = 0; i < listing.size(); ++i)
      byFolder_[listing[i].row.directory].push_back(i);
  }
  // Starts at the root; Level and Item then call each other, so an entry shows only if each
  // directory above it has an entry of its own.
  std::string Html() const { return "<ul class=\"tree\" id=\"tree\">" + Level("") + "</ul>\n"; }

 private:
  std::string Level(const std::string& folder) const {
    const auto found = byFolder_.find(folder);
    if (found == byFolder_.end() || depth_++ > kDeepest) return "";
    std::string html;
    for (const std::size_t i : found->second) html += Item(listing_[i]);
    --depth_;
    return html;
  }
  std::string Item(const ListedEntry& listed) const {
    const FileEntry& entry = listed.row;
    const ExportRow row = RowFields(entry);
    if (row.name == "." || row.name == "..") return "";
    const std::string line = "<span class=\"name\">" + HtmlText(row.name) + "</span> " +
                             (entry.IsDirectory() ? "" : row.size + " ") + row.date + " " +
                             row.attributes + " <span class=\"note\">" + HtmlText(listed.longPath) +
                             "</span>";
    if (!entry.IsDirectory()) return "<li>" + line + "</li>";
    // This key must equal the directory string of the entries below, hence the trimmed name: a
    // directory SUB in DOCS looks up DOCS\SUB.
    const std::string path =
        entry.directory.empty() ? TrimmedName(entry) : entry.directory + "\\" + TrimmedName(entry);
    return "<li><details open><summary>" + line + "</summary><ul>" + Level(path) +
           "</ul></details></li>";
  }
  static std::string TrimmedName(const FileEntry& entry) {
    // Cuts trailing blanks: in "DOCS    " the last other character is at 3, so 4 characters stay.
    // For an all-blank name npos + 1 wraps to 0 and the result is empty.
    return entry.name.substr(0, entry.name.find_last_not_of(' ') + 1);
  }

  // DOS paths reach no deeper than this; a listing that claims more is not followed further.
  static constexpr int kDeepest = 64;
  const std::vector<ListedEntry>& listing_;
  std::map<std::string, std::vector<std::size_t>> byFolder_;
  mutable int depth_ = 0;
};

std::string History(const std::vector<ReadChanges>& history) {
  std::string html = "<h2>Reads</h2>\n<ul id=\"reads\">";
  // Gives the paths in brackets after a space, or nothing when there are none, so a read may say:
  // 2 added (A, B), 0 removed, 1 changed (C).
  const auto names = [](const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) list += (list.empty() ? "" : ", ") + path;
    return list.empty() ? std::string() : " (" + list + ")";
  };
  for (const ReadChanges& read : history) {
    html += "<li>" +
            HtmlText(read.readAt + " " + read.outcome + ": " + std::to_string(read.added.size()) +
                     " added" + names(read.added) + ", " + std::to_string(read.removed.size()) +
                     " removed" + names(read.removed) + ", " + std::to_string(read.changed.size()) +
                     " changed" + names(read.changed)) +
            "</li>\n";
  }
  return html + "</ul>\n";
}

std::string EventsTable(const std::vector<LoggedEvent>& events) {
  std::string html =
      "<h2>Events</h2>\n<table id=\"events\"><tr><th>When</th><th>What</th><th>Outcome</th>"
      "<th>Program</th><th>Detail</th></tr>\n";
  for (const LoggedEvent& event : events) {
    html += "<tr><td>" + HtmlText(event.at) + "</td><td>" + HtmlText(event.type) + "</td><td>" +
            HtmlText(event.outcome) + "</td><td>" + HtmlText(event.program) + "</td><td>" +
            HtmlText(event.detail) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

std::string Fixity(const RecordedRead& read, const std::vector<LoggedEvent>& events) {
  std::string html = "<h2>Fixity</h2>\n<dl class=\"facts\" id=\"fixity\">";
  if (read.imageFixity.empty()) html += Fact("Image", "no checksums recorded");
  for (const auto& [algorithm, digest] : read.imageFixity) {
    // Written out because Fact would put the algorithm's name in unescaped.
    html += "<dt>" + HtmlText(algorithm) + "</dt><dd class=\"name\">" + HtmlText(digest) + "</dd>";
  }
  std::string verified = "never";
  for (const LoggedEvent& event : events) {
    // There is no break, so the last match in the list stands; that is the latest check as long as
    // the events come oldest first.
    if (event.type == EventWord(EventType::FixityVerified)) {
      verified = event.at + ": " + event.outcome + " (" + event.detail + ")";
    }
  }
  return html + Fact("Last verified", HtmlText(verified)) + "</dl>\n";
}

std::string PrintButton(std::int64_t diskId, const PageWrites& writes) {
  // The port is optional and is dereferenced below only after this test.
  if (!writes.allowed || !writes.port) return "";
  return "<form method=\"post\" action=\"/disk/" + std::to_string(diskId) +
         "/print\" id=\"print\">" + TokenField(writes) +
         "<button>Print labels</button> <span class=\"note\">to " + HtmlText(*writes.port) +
         "</span></form>\n";
}

}  // namespace

// Returns nullopt for an id the database doesn't hold, tested before anything is loaded for it.
std::optional<std::string> DiskPage(Database& database, std::int64_t diskId,
                                    const PageWrites& writes) {
  if (!HasDisk(database, diskId)) return std::nullopt;
  const RecordedRead read = ReadOfDisk(database, diskId);
  const std::vector<LoggedEvent> events = Events(database, diskId);
  const std::string volume = LibraryText(read.catalogue.disk.volume);
  std::string body = "<h1>Disk " + std::to_string(diskId) + ": " +
                     HtmlText(volume.empty() ? "(no volume name)" : volume) + "</h1>\n" +
                     Facts(read, PrintsOfDisk(database, diskId)) + Links(diskId) +
                     PrintButton(diskId, writes);
  // With a failure recorded, the rows, disk comments and tree are left out, while the history,
  // fixity and events below still appear.
  if (read.failure.empty()) {
    body +=
        Rows(read, writes) + DiskComments(read, writes) + "<h2>Every level</h2>\n" +
        (read.listing.empty() ? "<p>Not listed on this read.</p>\n" : Tree(read.listing).Html());
  }
  body += History(ReadHistory(database, diskId)) + Fixity(read, events) + EventsTable(events);
  return HtmlPage("Disk " + std::to_string(diskId) + ": " + volume, body);
}

}  // namespace quillmark
