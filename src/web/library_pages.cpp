/*
 * Builds the collection, search and duplicates pages as HTML strings from queries on the library.
 * Each page function gathers its rows, appends them to a body and hands that to HtmlPage with a
 * title. Names, comments and search patterns are escaped on their way into the body, because
 * TableCell inserts what it gets unchanged. Nothing is kept between calls: each search page runs
 * the search again and cuts its part from the full list of hits.
 */
#include "web/library_pages.h"

#include <algorithm>

#include "disk_library/library_queries.h"
#include "disk_library/library_report.h"
#include "web/html_text.h"
#include "web/page_layout.h"

namespace quillmark {
namespace {

// The disks the collection shows as read last.
constexpr std::size_t kLatestReads = 20;

struct Counts {
  std::int64_t disks = 0, files = 0, bytes = 0, reads = 0, prints = 0;
};

// The files and bytes are those of each disk's newest read, at every level it listed.
Counts CountsOf(Database& database) {
  // The highest read id of a disk stands for its newest read, so a disk read three times counts
  // its files once. The coalesce turns the null that sum gives for no rows into 0.
  Statement counts = database.Prepare(
      "SELECT (SELECT count(*) FROM disk), (SELECT count(*) FROM disk_read),"
      " (SELECT count(*) FROM print_job WHERE outcome = 'printed'),"
      " (SELECT count(*) FROM listed_file WHERE read_id IN"
      "   (SELECT max(id) FROM disk_read GROUP BY disk_id)),"
      " (SELECT coalesce(sum(size), 0) FROM listed_file WHERE read_id IN"
      "   (SELECT max(id) FROM disk_read GROUP BY disk_id))");
  // A SELECT made only of subqueries gives exactly one row, even for an empty library.
  counts.Step();
  // The columns stand in another order than the fields of Counts: files and bytes are columns 3
  // and 4, reads and prints 1 and 2. A change to the query must be matched here.
  return {counts.Integer(0), counts.Integer(3), counts.Integer(4), counts.Integer(1),
          counts.Integer(2)};
}

std::string DiskLink(std::int64_t id, const std::string& volume) {
  const std::string shown = volume.empty() ? "(no volume name)" : volume;
  return "<a href=\"/disk/" + std::to_string(id) + "\">" + HtmlText(shown) + "</a>";
}

// `html` goes in as markup, so a caller must escape plain text first.
std::string TableCell(const std::string& html, bool number = false) {
  return number ? "<td class=\"number\">" + html + "</td>" : "<td>" + html + "</td>";
}

// The pattern is put back into the box so that it can be refined; HtmlText also escapes quotes,
// which would otherwise end the value attribute.
std::string SearchForm(const std::string& pattern) {
  return "<form action=\"/search\" method=\"get\"><label>Search "
         "<input type=\"search\" name=\"q\" id=\"search-box\" autocomplete=\"off\" value=\"" +
         HtmlText(pattern) +
         "\"></label> <button>Search</button>\n<span class=\"note\">*.TXT finds names; "
         "words find names, long names, comments and accession numbers</span></form>\n";
}

// A hit's path on its disk: DIR\NAME, or NAME in the root.
std::string HitPath(const SearchHit& hit) {
  return hit.directory.empty() ? hit.name : hit.directory + "\\" + hit.name;
}

// The size and date of a file hit, from the newest read of its disk that listed it.
std::pair<std::string, std::string> HitFacts(Database& database, const SearchHit& hit) {
  // Several reads of one disk may have listed the file; the descending order with LIMIT 1 keeps
  // the newest of them.
  Statement facts = database.Prepare(
      "SELECT size, date, time FROM listed_file f JOIN disk_read r ON r.id = f.read_id"
      " WHERE r.disk_id = ?1 AND f.directory = ?2 AND f.name = ?3 ORDER BY r.id DESC LIMIT 1");
  facts.Bind(1, hit.diskId).Bind(2, hit.directory).Bind(3, hit.name);
  // Without a matching row both cells stay empty.
  if (!facts.Step()) return {"", ""};
  FileEntry entry;
  entry.size = static_cast<std::uint32_t>(facts.Integer(0));
  // A null date leaves the entry's default in place. RowFields then makes the text, so size and
  // date look as they do in the library's other uses of an ExportRow.
  if (const std::optional<std::int64_t> date = facts.OptionalInteger(1)) {
    entry.date = static_cast<std::uint16_t>(*date);
  }
  const ExportRow row = RowFields(entry);
  return {row.size, row.date};
}

// Only a file hit has a path, a size and a date. The other kinds leave `path` empty, and the path
// column then shows what was matched, such as "accession number".
std::string HitRow(Database& database, const SearchHit& hit) {
  std::string path, kind;
  std::string size, date;
  switch (hit.kind) {
    case HitKind::File:
      path = HitPath(hit);
      std::tie(size, date) = HitFacts(database, hit);
      break;
    case HitKind::DiskComment:
      kind = "disk comment";
      break;
    case HitKind::Accession:
      kind = "accession number";
      break;
  }
  return "<tr>" + TableCell(DiskLink(hit.diskId, hit.volume)) +
         TableCell(path.empty() ? "<span class=\"note\">" + kind + "</span>"
                                : "<span class=\"name\">" + HtmlText(path) + "</span>") +
         TableCell(HtmlText(size), true) + TableCell(HtmlText(date)) +
         TableCell(HtmlText(hit.text)) +
         TableCell("<span class=\"note\">" + HtmlText(hit.target) + "</span>") + "</tr>\n";
}

// The pattern is encoded so that its own characters cannot split the query: "A&B" becomes q=A%26B.
// `words` also chooses the rel value: "Next" gives next, any other text prev.
std::string PageLink(const std::string& pattern, int page, const std::string& words) {
  return "<a href=\"/search?q=" + UrlComponent(pattern) + "&amp;page=" + std::to_string(page) +
         "\" rel=\"" + (words == "Next" ? "next" : "prev") + "\">" + words + "</a>";
}

}  // namespace

std::string CollectionPage(Database& database) {
  const Counts counts = CountsOf(database);
  std::string body = "<h1>The disk library</h1>\n<dl class=\"facts\" id=\"counts\">";
  const std::pair<const char*, std::int64_t> facts[] = {{"Disks", counts.disks},
                                                        {"Files", counts.files},
                                                        {"Bytes", counts.bytes},
                                                        {"Reads", counts.reads},
                                                        {"Prints", counts.prints}};
  for (const auto& [name, value] : facts) {
    body += std::string("<dt>") + name + "</dt><dd>" + std::to_string(value) + "</dd>";
  }
  body += "</dl>\n" + SearchForm("") + "<div id=\"search-results\"></div>\n";
  const std::vector<DiskSummary> disks = ListDisks(database);
  body +=
      "<h2>Read last</h2>\n<table id=\"latest\"><tr><th>Disk</th><th>Id</th><th>Serial</th>"
      "<th>Entries</th><th>Reads</th><th>Last read</th><th>Accession</th></tr>\n";
  // No sorting is done here: the table shows the first kLatestReads disks in the order ListDisks
  // returns them, and fewer when the library holds fewer.
  for (std::size_t i = 0; i < std::min(disks.size(), kLatestReads); ++i) {
    const DiskSummary& disk = disks[i];
    // Unread is tested first, so a disk that is both unread and incomplete is marked only as
    // unread.
    const std::string state = disk.unread ? " (unread)" : disk.complete ? "" : " (partial)";
    body += "<tr>" + TableCell(DiskLink(disk.id, disk.volume)) +
            TableCell(std::to_string(disk.id), true) +
            TableCell(disk.serial ? SerialText(*disk.serial) : "") +
            TableCell(std::to_string(disk.entries), true) +
            TableCell(std::to_string(disk.reads), true) +
            TableCell(HtmlText(disk.lastRead + state)) + TableCell(HtmlText(disk.accession)) +
            "</tr>\n";
  }
  return HtmlPage("Collection", body + "</table>\n");
}

std::string SearchPage(Database& database, const std::string& pattern, int page, int perPage) {
  std::string body = "<h1>Search</h1>\n" + SearchForm(pattern) + "<div id=\"search-results\">";
  // A pattern that is empty or all spaces gets the form alone, without a search.
  if (pattern.find_first_not_of(' ') == std::string::npos) {
    return HtmlPage("Search", body + "</div>\n");
  }
  const std::vector<SearchHit> hits = Search(database, pattern);
  // Pages count from 1, and a `page` below 1 would wrap round to a huge unsigned offset. With 120
  // hits and 50 a page, page 2 has first = 50 and last = 100, shown as 51 to 100.
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(perPage);
  const std::size_t last = std::min(hits.size(), first + static_cast<std::size_t>(perPage));
  if (hits.empty()) {
    body += "<p id=\"hit-count\">Nothing found for " + HtmlText(pattern) + ".</p>";
  } else {
    // Past the last page `first` is not below `last`: page 2 of 30 hits at 50 a page has 50 and
    // 30. The text then says that none is shown, the loop below adds no rows, and only the link
    // back appears.
    body += "<p id=\"hit-count\">" + std::to_string(hits.size()) + " found for " +
            HtmlText(pattern) +
            (first < last
                 ? ", " + std::to_string(first + 1) + "\u2013" + std::to_string(last) + " shown"
                 : ", none on this page") +
            ".</p>\n<table id=\"hits\"><tr><th>Disk</th><th>Path</th><th>Size</th><th>Date</th>"
            "<th>Comment</th><th>Read from</th></tr>\n";
    // HitRow runs a query of its own for a file hit, so the cost follows the rows shown and not
    // all the hits.
    for (std::size_t i = first; i < last; ++i) body += HitRow(database, hits[i]);
    body += "</table>\n<p class=\"pages\">";
    if (page > 1) body += PageLink(pattern, page - 1, "Previous") + " ";
    if (last < hits.size()) body += PageLink(pattern, page + 1, "Next");
    body += "</p>";
  }
  return HtmlPage("Search: " + pattern, body + "</div>\n");
}

// Step tells whether a row came, which is the whole answer; the value selected does not matter.
bool HasDisk(Database& database, std::int64_t diskId) {
  Statement disk = database.Prepare("SELECT 1 FROM disk WHERE id = ?1");
  disk.Bind(1, diskId);
  return disk.Step();
}

std::string DuplicatesPage(Database& database) {
  const std::vector<DuplicatePlace> places = Duplicates(database);
  std::string body = "<h1>Duplicates</h1>\n";
  if (places.empty()) {
    return HtmlPage("Duplicates", body + "<p>No file is on more than one disk.</p>\n");
  }
  body +=
      "<table id=\"duplicates\"><tr><th>SHA-256</th><th>Size</th><th>Disk</th><th>Path</th>"
      "<th>Read from</th></tr>\n";
  // One row for each place, in the order Duplicates gives them, so a file found on two disks takes
  // at least two rows.
  for (const DuplicatePlace& place : places) {
    const std::string path =
        place.directory.empty() ? place.name : place.directory + "\\" + place.name;
    // The first 16 characters of the hash are shown, with an ellipsis for the rest, to keep the
    // column narrow; they are a label and no proof that two files are equal.
    body += "<tr>" +
            TableCell("<span class=\"name\">" + HtmlText(place.sha256.substr(0, 16)) +
                      "\u2026</span>") +
            TableCell(std::to_string(place.size), true) +
            TableCell(DiskLink(place.diskId, place.volume)) +
            TableCell("<span class=\"name\">" + HtmlText(path) + "</span>") +
            TableCell("<span class=\"note\">" + HtmlText(place.target) + "</span>") + "</tr>\n";
  }
  return HtmlPage("Duplicates", body + "</table>\n");
}

}  // namespace quillmark
