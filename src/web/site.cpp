/*
 * Answers the requests to the library's site. Answer settles the session id, passes the request to
 * Guarded and adds the headers that go with each answer. Guarded checks the Host header and the
 * access token, finds the route and, holding one lock, calls Read or Write; it also turns library,
 * platform and tool errors into error pages. Read gives the disk page a token made from the
 * session id, and Write demands that token back before it records a comment or prints.
 */
#include "web/site.h"

#include <algorithm>
#include <functional>

#include "batch/label_output.h"
#include "batch/print_options.h"
#include "catalogue/comment_entry.h"
#include "cli/tool_errors.h"
#include "disk_library/library_queries.h"
#include "disk_library/library_report.h"
#include "disk_library/library_service.h"
#include "labels/label_job.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"
#include "web/disk_page.h"
#include "web/html_text.h"
#include "web/label_pages.h"
#include "web/library_pages.h"
#include "web/page_layout.h"
#include "web/tool_answer.h"

namespace quillmark {
namespace {

constexpr int kHitsPerPage = 50;
constexpr int kPreviewDpi = 192;  // twice the CSS pixels of an inch: sharp on a fine screen

// Headers of every answer: no script or style but the site's own files, nothing framed,
// no type guessed, no address told to another site, nothing kept by a cache.
constexpr std::pair<const char*, const char*> kSiteHeaders[] = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
     "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Frame-Options", "DENY"},
    {"Cache-Control", "no-store"},
};

WebResponse Html(std::string body, int status = 200) {
  WebResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

WebResponse Message(int status, const std::string& title, const std::string& message) {
  return Html(MessagePage(title, message), status);
}

// `file` goes between the quotes without escaping, so it must hold no quote or line break. The
// callers here pass a DiskName and an extension, such as "disk-12.csv".
WebResponse Download(std::string body, const char* type, const std::string& file) {
  WebResponse response;
  response.contentType = type;
  response.body = std::move(body);
  response.headers.push_back({"Content-Disposition", "attachment; filename=\"" + file + "\""});
  return response;
}

// A 303 makes the browser fetch `where` with a GET, so reloading the page it lands on does not
// send the form again.
WebResponse SeeOther(const std::string& where) {
  WebResponse response;
  response.status = 303;
  response.headers.push_back({"Location", where});
  response.body = MessagePage("Saved", "Saved.");
  return response;
}

std::string DiskName(std::int64_t disk) {
  return "disk-" + std::to_string(disk);
}

// The form RandomHex(16) gives: 16 bytes as 32 lowercase hex digits. Anything else in the cookie
// makes Answer start a new session.
bool LooksLikeSession(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

// For "a=1; qm_session=ab" and the name qm_session this gives "ab". Names must match exactly, a
// part without '=' is passed over, the first match wins, and the value is returned without
// decoding.
std::optional<std::string> CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t end = header.find(';');
    std::string_view pair = header.substr(0, end);
    // After the last pair `end` is npos, and npos + 1 wraps to 0: without this case the same
    // header would be read again without end.
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    while (pair.starts_with(' ')) pair.remove_prefix(1);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return std::string(pair.substr(equals + 1));
    }
  }
  return std::nullopt;
}

WebResponse Site::Answer(const WebRequest& request) {
  std::string session = CookieValue(request.cookie, "qm_session").value_or("");
  const bool fresh = !LooksLikeSession(session);
  // The new id is handed on as an argument because the request's cookie does not hold it yet; the
  // first page must already carry a token for the id that Set-Cookie sends below.
  if (fresh) session = RandomHex(16);
  WebResponse response = Guarded(request, session);
  if (fresh) {
    response.headers.push_back(
        {"Set-Cookie", "qm_session=" + session + "; Path=/; HttpOnly; SameSite=Strict"});
  }
  // Added last, so refusals and error pages carry them too.
  for (const auto& [name, value] : kSiteHeaders) response.headers.push_back({name, value});
  return response;
}

// The checks run before routing, so a refused request learns nothing of which pages exist and does
// not touch the library.
WebResponse Site::Guarded(const WebRequest& request, const std::string& session) {
  if (options_.loopbackOnly && !LoopbackHost(request.host, listenPort_)) {
    return Message(403, "Refused",
                   "This library is served to this machine only: the address must be "
                   "127.0.0.1, [::1] or localhost.");
  }
  std::optional<std::string> setAccess;
  // An empty access token in the options turns this check off.
  if (!options_.accessToken.empty()) {
    const std::optional<std::string> inUrl = FieldValue(request.query, "token");
    // A token in the URL goes before the cookie, even when the URL's is wrong and the cookie's is
    // right.
    const std::string given =
        inUrl ? *inUrl : CookieValue(request.cookie, "qm_access").value_or("");
    if (!SameSecret(given, options_.accessToken)) {
      return Message(403, "Refused", "This page needs the access token the server printed.");
    }
    // Reached only with a matching token. The cookie lets the site's own links work without the
    // token in their URLs.
    if (inUrl) setAccess = "qm_access=" + given + "; Path=/; HttpOnly; SameSite=Strict";
  }
  const Route route = Routed(request.method, request.path);
  WebResponse response;
  try {
    // One lock covers the whole of Read or Write, so requests use the database one at a time.
    // Drawing labels and printing happen under it as well and hold up other requests meanwhile.
    std::lock_guard<std::mutex> hold(lock_);
    response = IsWrite(route.page) ? Write(route, request) : Read(route, request, session);
  } catch (const LibraryFault& fault) {
    response = Message(500, "Library unavailable", fault.what());
  } catch (const Failure& failure) {
    response = Message(502, "Failed", failure.what());
  } catch (const ToolError& error) {
    response = Message(500, "Failed", error.message);
  }
  if (setAccess) response.headers.push_back({"Set-Cookie", *setAccess});
  return response;
}

WebResponse Site::Read(const Route& route, const WebRequest& request, const std::string& session) {
  Database& database = library_.database();
  const FormFields& query = request.query;
  // Pages that need no disk are answered here and return. The default lets the pages of one disk
  // go on to the HasDisk check below.
  switch (route.page) {
    case Page::Collection:
      return Html(CollectionPage(database));
    case Page::Search:
      // A page number that is missing or not accepted becomes page 1.
      return Html(SearchPage(database, FieldValue(query, "q").value_or(""),
                             FieldNumber(query, "page", 1, 1000000).value_or(1), kHitsPerPage));
    case Page::Duplicates:
      return Html(DuplicatesPage(database));
    case Page::Stylesheet: {
      WebResponse css = Html(std::string(SiteStylesheet()));
      css.contentType = "text/css; charset=utf-8";
      return css;
    }
    case Page::SearchScript: {
      WebResponse script = Html(std::string(SearchScript()));
      script.contentType = "text/javascript; charset=utf-8";
      return script;
    }
    case Page::NotFound:
      return Message(404, "Not found", "There is no such page.");
    case Page::WrongMethod:
      return Message(405, "Not allowed", "This page is not asked for that way.");
    default:
      break;
  }
  if (!HasDisk(database, route.disk)) return Message(404, "Not found", "There is no such disk.");
  const PageWrites writes{!options_.readOnly, tokens_.TokenOf(session), options_.port};
  // The result is dereferenced without a test, which relies on the HasDisk check above.
  if (route.page == Page::Disk) return Html(*DiskPage(database, route.disk, writes));
  const RecordedRead read = ReadOfDisk(database, route.disk);
  switch (route.page) {
    case Page::DiskCsv:
      return Download(CsvHeader() + CsvRecords(read), "text/csv; charset=utf-8",
                      DiskName(route.disk) + ".csv");
    case Page::DiskJson:
      return Download(JsonOpening() + JsonRecord(read, true) + JsonClosing(), "application/json",
                      DiskName(route.disk) + ".json");
    case Page::DiskDfxml: {
      std::string xml;
      // The XML comes from the configured tool, run on the target recorded with the read, not from
      // the stored catalogue. By common convention "--" ends the options, so a target that begins
      // with a dash is not taken for one.
      for (const std::string& line : ToolAnswer({options_.dfxmlTool, "--", read.source.target})) {
        xml += line + "\n";
      }
      return Download(xml, "application/xml", DiskName(route.disk) + ".xml");
    }
    default:
      break;
  }
  // What is left are the three label pages: Labels, LabelsPng and LabelsPdf.
  return Labels(route.page, read, query);
}

WebResponse Site::Labels(Page page, const RecordedRead& read, const FormFields& query) {
  if (!read.failure.empty()) {
    return Message(409, "No labels", "The disk could not be read: there are no labels.");
  }
  PrintChoices choices;
  // A field that is absent or out of range leaves its choice unset, and PrintSettings then settles
  // it with the environment.
  choices.stock = FieldNumber(query, "stock", 1, 6);
  choices.format = FieldNumber(query, "format", 1, 4);
  const Settings settings = PrintSettings(choices, options_.environment);
  const std::string sheet = FieldValue(query, "sheet").value_or("");
  const std::vector<ShippedSheet> sheets = ShippedSheets(options_.renderTool, settings.labelSize);
  // Only a shipped sheet's name reaches the render tool, which would read any other as a path.
  if (!sheet.empty() && std::ranges::none_of(sheets, [&](const ShippedSheet& shipped) {
        return shipped.name == sheet;
      })) {
    return Message(404, "No such sheet", "No sheet of that name is shipped for this stock.");
  }
  if (page == Page::LabelsPdf) {
    return Download(DrawnLabels(options_.renderTool, read, settings, true, 0, sheet),
                    "application/pdf", DiskName(read.diskId) + ".pdf");
  }
  // The chosen sheet applies to the PDF alone; the preview is drawn with no sheet. The same PNG
  // serves as the image itself or goes into the labels page.
  const std::string png = DrawnLabels(options_.renderTool, read, settings, false, kPreviewDpi, "");
  if (page == Page::LabelsPng) {
    WebResponse image = Html(png);
    image.contentType = "image/png";
    return image;
  }
  return Html(LabelsPage(read, settings.labelSize, settings.labelFormat, png, kPreviewDpi, sheets));
}

// The refusals come in order: read-only library, form token, unknown disk, unread disk. Nothing is
// recorded or printed until all four are passed.
WebResponse Site::Write(const Route& route, const WebRequest& request) {
  if (options_.readOnly) return Message(403, "Refused", "The library is served to be read only.");
  // The id is taken from the request's own cookie, not from the one Answer may just have made, so
  // a form sent without a cookie is refused.
  const std::string session = CookieValue(request.cookie, "qm_session").value_or("");
  if (session.empty() || !tokens_.Carries(session, FieldValue(request.form, "csrf").value_or(""))) {
    return Message(403, "Refused", "The form did not carry this session's token: reload the page.");
  }
  Database& database = library_.database();
  if (!HasDisk(database, route.disk)) return Message(404, "Not found", "There is no such disk.");
  const RecordedRead read = ReadOfDisk(database, route.disk);
  const std::string disk = "/disk/" + std::to_string(route.disk);
  if (!read.failure.empty()) {
    return Message(409, "Unread disk", "The disk could not be read: it has no comments or labels.");
  }
  const Settings settings = PrintSettings({}, options_.environment);
  // The form sends UTF-8 while comments are kept in code page 437; '?' stands in for a character
  // that has no place there.
  const std::string text = Utf8ToCp437(FieldValue(request.form, "text").value_or(""), '?');
  if (route.page == Page::FileComment) {
    // Rows count from 1 to the number in the catalogue; a missing field is refused like one out of
    // range.
    const std::optional<int> row = FieldNumber(request.form, "row", 1, read.catalogue.count);
    if (!row) return Message(400, "No such row", "The disk has no such catalogue row.");
    library_.RecordFileComment(read.id, *row, TypedFileComment(text));
    // The fragment brings the browser back to the edited row: row 7 of disk 12 gives
    // "/disk/12#row-7".
    return SeeOther(disk + "#row-" + std::to_string(*row));
  }
  if (route.page == Page::DiskComment) {
    const std::optional<int> line = FieldNumber(request.form, "line", 1, 5);
    if (!line) return Message(400, "No such line", "A disk comment line is 1 to 5.");
    library_.RecordDiskComment(read.id, *line, TypedDiskComment(text, settings));
    return SeeOther(disk + "#disk-comments");
  }
  // Checked this late because comments can be saved without a printer; past this line `port` may
  // be dereferenced.
  if (!options_.port) return Message(409, "No printer", "The server was started without --port.");
  // Made before the job with the outcome Printed, which the handler below changes to Failed, so a
  // print that ends in a ToolError is recorded too.
  PrintRecord print =
      PrintMadeNow("QUILMARK.CFG", settings, 1, *options_.port, PrintOutcome::Printed);
  try {
    LabelOutput output(options_.port,
                       {.stock = settings.labelSize, .title = read.catalogue.disk.volume});
    Catalogue catalogue = read.catalogue;
    // The bound Write holds a pointer to `output`, which must therefore outlive the job. LabelJob
    // works on a copy of the catalogue, so `read` stays as it was recorded.
    LabelJob(catalogue, settings, 1, {.write = std::bind_front(&LabelOutput::Write, &output)});
    // Inside the try, so that an error while the output is being finished also counts as a failed
    // print.
    output.End();
  } catch (const ToolError& error) {
    print.outcome = PrintOutcome::Failed;
    library_.RecordPrint(read.id, print);
    return Message(502, "Not printed", error.message);
  }
  library_.RecordPrint(read.id, print);
  return Html(MessagePage("Printed", "The labels of disk " + std::to_string(route.disk) +
                                         " were sent to " + *options_.port + "."));
}

}  // namespace quillmark
