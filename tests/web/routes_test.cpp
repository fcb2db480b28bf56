/*
 * Checks how Routed maps a method and a path to a page and a disk id, with separate results for a
 * known path under the wrong method and for an unknown path. It also checks how method names are
 * read and which pages count as writes. The routing rows share one loop that compares both fields
 * of the route.
 */
#include "web/routes.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

struct RouteCase {
  Method method;
  const char* path;
  Page page;
  // Zero when the path carries no id, and also for each WrongMethod or NotFound row: a GET of
  // "/disk/7/print" expects 0, not 7.
  std::int64_t disk;
};

TEST(Routed_FindsEachPageAndNothingElse, Cases) {
  // An id has one accepted spelling, so "012" is refused for its leading zero. The twenty-digit id
  // is above the largest std::int64_t, 9223372036854775807, and must end as NotFound instead of
  // wrapping to some other disk.
  const RouteCase cases[] = {
      {Method::Get, "/", Page::Collection, 0},
      {Method::Head, "/", Page::Collection, 0},
      {Method::Get, "/search", Page::Search, 0},
      {Method::Get, "/duplicates", Page::Duplicates, 0},
      {Method::Get, "/disk/12", Page::Disk, 12},
      {Method::Get, "/disk/12/export.csv", Page::DiskCsv, 12},
      {Method::Get, "/disk/12/export.json", Page::DiskJson, 12},
      {Method::Get, "/disk/12/dfxml.xml", Page::DiskDfxml, 12},
      {Method::Get, "/disk/3/labels", Page::Labels, 3},
      {Method::Get, "/disk/3/labels.png", Page::LabelsPng, 3},
      {Method::Get, "/disk/3/labels.pdf", Page::LabelsPdf, 3},
      {Method::Get, "/assets/site.css", Page::Stylesheet, 0},
      {Method::Get, "/assets/search.js", Page::SearchScript, 0},
      {Method::Post, "/disk/7/file-comment", Page::FileComment, 7},
      {Method::Post, "/disk/7/disk-comment", Page::DiskComment, 7},
      {Method::Post, "/disk/7/print", Page::PrintLabels, 7},
      // Writes are POSTs only, reads never are.
      {Method::Get, "/disk/7/print", Page::WrongMethod, 0},
      {Method::Head, "/disk/7/file-comment", Page::WrongMethod, 0},
      {Method::Post, "/disk/7", Page::WrongMethod, 0},
      {Method::Post, "/", Page::WrongMethod, 0},
      {Method::Other, "/", Page::WrongMethod, 0},
      // Nothing but the table's paths: no file names, no ids that are not plain numbers.
      {Method::Get, "/disk/", Page::NotFound, 0},
      {Method::Get, "/disk/x", Page::NotFound, 0},
      {Method::Get, "/disk/012", Page::NotFound, 0},
      {Method::Get, "/disk/-1", Page::NotFound, 0},
      {Method::Get, "/disk/99999999999999999999", Page::NotFound, 0},
      {Method::Get, "/disk/1/", Page::NotFound, 0},
      {Method::Get, "/disk/1/../../etc/passwd", Page::NotFound, 0},
      {Method::Get, "/assets/../library.sqlite", Page::NotFound, 0},
      {Method::Get, "/assets/", Page::NotFound, 0},
      {Method::Get, "//", Page::NotFound, 0},
      {Method::Get, "/search/", Page::NotFound, 0},
      {Method::Get, "", Page::NotFound, 0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.path);
    const Route route = Routed(c.method, c.path);
    EXPECT_EQ(route.page, c.page);
    // Checked for refused routes as well, so an id parsed before the refusal must not remain in
    // the result.
    EXPECT_EQ(route.disk, c.disk);
  }
}

TEST(MethodNamed_KnowsThreeMethods, Cases) {
  EXPECT_EQ(MethodNamed("GET"), Method::Get);
  EXPECT_EQ(MethodNamed("HEAD"), Method::Head);
  EXPECT_EQ(MethodNamed("POST"), Method::Post);
  // Method names are case-sensitive, so "get" falls to Other just as the unsupported "PUT" does.
  EXPECT_EQ(MethodNamed("get"), Method::Other);
  EXPECT_EQ(MethodNamed("PUT"), Method::Other);
  // IsWrite judges the page, not the method: the labels page is a read although printing those
  // labels is a write.
  EXPECT_TRUE(IsWrite(Page::PrintLabels));
  EXPECT_FALSE(IsWrite(Page::Labels));
}

}  // namespace
}  // namespace quillmark
