#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk_library/disk_library.h"
#include "disk_library/library_queries.h"
#include "web/form_fields.h"
#include "web/request_guard.h"
#include "web/routes.h"

namespace quillmark {

// A request as the server hands it on: what it asks for and what it carries.
struct WebRequest {
  Method method = Method::Get;
  std::string path;    // without the query
  FormFields query;    // the query string's fields
  FormFields form;     // a POST's fields
  std::string host;    // the Host header
  std::string cookie;  // the Cookie header
};

struct WebResponse {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // beside the site's own
};

// How the site is served.
struct SiteOptions {
  bool readOnly = false;
  std::optional<std::string> port;  // the printer target "Print labels" prints to
  // Whether the site listens only on loopback, where each request's Host must name loopback
  // and the port; elsewhere every request must carry the access token instead.
  bool loopbackOnly = true;
  std::string accessToken;
  std::vector<std::string> environment;  // the configuration and render tool are found by it
  std::string renderTool;
  std::string dfxmlTool;
};

// The site of one disk library: answers each request with a page, a download or a refusal.
// Requests may come from several threads at once: each is answered whole under one lock,
// as the library's connection is one.
class Site {
 public:
  Site(DiskLibrary& library, SiteOptions options)
      : library_(library), options_(std::move(options)), listenPort_(0) {}
  WebResponse Answer(const WebRequest& request);
  // The port the site is served at, once the server listens.
  void ListenOn(int port) { listenPort_ = port; }

 private:
  WebResponse Guarded(const WebRequest& request, const std::string& session);
  WebResponse Read(const Route& route, const WebRequest& request, const std::string& session);
  // The labels of `read` as `page` asks for them: drawn, on a sheet, or the page of both.
  WebResponse Labels(Page page, const RecordedRead& read, const FormFields& query);
  WebResponse Write(const Route& route, const WebRequest& request);

  DiskLibrary& library_;
  SiteOptions options_;
  std::atomic<int> listenPort_;
  SessionTokens tokens_;
  std::mutex lock_;
};

// The value of cookie `name` in a Cookie header ("a=1; b=2"); nothing when it is not there.
std::optional<std::string> CookieValue(std::string_view header, std::string_view name);

}  // namespace quillmark
