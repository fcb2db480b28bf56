// The parts of a request the web pages read themselves, from any bytes: a form or query
// string, a Cookie header, a path and a Host header. Nothing may crash or hang; a form's
// fields, encoded again, decode to the same fields; a route names a disk only with an id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "web/form_fields.h"
#include "web/html_text.h"
#include "web/request_guard.h"
#include "web/routes.h"
#include "web/site.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmark;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const FormFields fields = DecodeForm(text);
  std::string again;
  for (const auto& [name, value] : fields) {
    again += (again.empty() ? "" : "&") + UrlComponent(name) + "=" + UrlComponent(value);
  }
  if (DecodeForm(again) != fields) std::abort();
  (void)CookieValue(text, "qm_session");
  (void)LoopbackHost(text, 8080);
  for (const Method method : {Method::Get, Method::Post}) {
    const Route route = Routed(method, text);
    const bool ofDisk = text.starts_with("/disk/");
    if (route.disk != 0 && (!ofDisk || route.disk < 0)) std::abort();
  }
  const std::string html = HtmlText(text);
  if (html.find_first_of("<>\"'") != std::string::npos) std::abort();
  return 0;
}
