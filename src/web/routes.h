#pragma once
#include <cstdint>
#include <string_view>

namespace quillmark {

// What the site serves. Only the writes are POSTs; every GET only reads.
enum class Page {
  Collection,
  Search,
  Duplicates,
  Disk,
  DiskCsv,
  DiskJson,
  DiskDfxml,
  Labels,
  LabelsPng,
  LabelsPdf,
  Stylesheet,
  SearchScript,
  FileComment,  // POST: a file's comment
  DiskComment,  // POST: a disk comment line
  PrintLabels,  // POST: the disk's labels to the printer target
  NotFound,
  WrongMethod,  // a page that is there, asked for with a method it does not take
};

enum class Method { Get, Head, Post, Other };

// A request's method by its name ("GET"); Other for any but GET, HEAD and POST.
Method MethodNamed(std::string_view name);

struct Route {
  Page page = Page::NotFound;
  std::int64_t disk = 0;  // for the pages of one disk: its id in the library
};

// The page a request's path (without its query) asks for: "/disk/12/labels" is the labels of
// disk 12. A disk's id is digits alone, no leading zero. HEAD is answered as GET is.
Route Routed(Method method, std::string_view path);

// Whether the page changes the library or prints: the only pages a POST reaches.
bool IsWrite(Page page);

}  // namespace quillmark
