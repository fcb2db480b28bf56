#include "web/routes.h"

#include <charconv>
#include <optional>

namespace quillmark {
namespace {

// One page of the site: the method it takes and its path, "{}" standing for a disk's id.
struct RouteRow {
  Method method;
  std::string_view pattern;
  Page page;
};
constexpr RouteRow kRoutes[] = {
    {Method::Get, "/", Page::Collection},
    {Method::Get, "/search", Page::Search},
    {Method::Get, "/duplicates", Page::Duplicates},
    {Method::Get, "/disk/{}", Page::Disk},
    {Method::Get, "/disk/{}/export.csv", Page::DiskCsv},
    {Method::Get, "/disk/{}/export.json", Page::DiskJson},
    {Method::Get, "/disk/{}/dfxml.xml", Page::DiskDfxml},
    {Method::Get, "/disk/{}/labels", Page::Labels},
    {Method::Get, "/disk/{}/labels.png", Page::LabelsPng},
    {Method::Get, "/disk/{}/labels.pdf", Page::LabelsPdf},
    {Method::Get, "/assets/site.css", Page::Stylesheet},
    {Method::Get, "/assets/search.js", Page::SearchScript},
    {Method::Post, "/disk/{}/file-comment", Page::FileComment},
    {Method::Post, "/disk/{}/disk-comment", Page::DiskComment},
    {Method::Post, "/disk/{}/print", Page::PrintLabels},
};

// A disk's id as a path holds it: digits, no leading zero, within 64 bits.
std::optional<std::int64_t> DiskId(std::string_view text) {
  if (text.empty() || text[0] == '0') return std::nullopt;
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

// The disk id `path` holds where `pattern` has "{}" (0 for a pattern without one); nothing
// when the path is not the pattern's.
std::optional<std::int64_t> Matched(std::string_view pattern, std::string_view path) {
  const std::size_t hole = pattern.find("{}");
  if (hole == std::string_view::npos) {
    if (pattern == path) return 0;
    return std::nullopt;
  }
  const std::string_view before = pattern.substr(0, hole), after = pattern.substr(hole + 2);
  if (path.size() <= before.size() + after.size() || !path.starts_with(before) ||
      !path.ends_with(after)) {
    return std::nullopt;
  }
  return DiskId(path.substr(before.size(), path.size() - before.size() - after.size()));
}

}  // namespace

Method MethodNamed(std::string_view name) {
  if (name == "GET") return Method::Get;
  if (name == "HEAD") return Method::Head;
  if (name == "POST") return Method::Post;
  return Method::Other;
}

Route Routed(Method method, std::string_view path) {
  const Method asked = method == Method::Head ? Method::Get : method;
  bool elsewhere = false;  // the path is a page that takes another method
  for (const RouteRow& row : kRoutes) {
    const std::optional<std::int64_t> disk = Matched(row.pattern, path);
    if (!disk) continue;
    if (row.method == asked) return {row.page, *disk};
    elsewhere = true;
  }
  return {elsewhere ? Page::WrongMethod : Page::NotFound, 0};
}

bool IsWrite(Page page) {
  return page == Page::FileComment || page == Page::DiskComment || page == Page::PrintLabels;
}

}  // namespace quillmark
