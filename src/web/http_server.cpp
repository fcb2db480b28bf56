/*
 * Runs one libmicrohttpd daemon for each address and passes their requests to a single Site. The
 * library calls Answer several times for one request: first to set up a Pending, then with the
 * pieces of a body, and at last with nothing more to take, when the WebRequest is built and the
 * Site's answer is queued by Send. The daemons work in threads of their own, so the Site can be
 * called from several at once, and it must outlive the server.
 */
#include "web/http_server.h"

#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

namespace quillmark {
namespace {

constexpr unsigned kConnections = 128;        // in all
constexpr unsigned kConnectionsFromOne = 64;  // from one address
constexpr unsigned kThreads = 4;
constexpr unsigned kSilentSeconds = 10;               // a connection that sends nothing is closed
constexpr std::size_t kConnectionMemory = 32 * 1024;  // a request's headers must fit
constexpr std::size_t kLargestBody = 16 * 1024;       // a form of the site is far smaller

// What a connection gathers of its request while the body comes.
struct Pending {
  std::string body;
  // Once set it stays set for the request, so a body that lost a piece is never parsed.
  bool tooLarge = false;
};

// Called by libmicrohttpd for each query argument, already decoded; MHD_YES asks for the next one.
// An argument without "=" comes with a null value and is stored as empty, as DecodeForm does it.
MHD_Result AddField(void* fields, MHD_ValueKind, const char* key, const char* value) {
  static_cast<FormFields*>(fields)->emplace_back(key, value ? value : "");
  return MHD_YES;
}

std::string Header(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value ? value : "";
}

MHD_Result Send(MHD_Connection* connection, const WebResponse& answer) {
  // Copied, because `answer` may be gone before the library has sent its bytes.
  MHD_Response* response = MHD_create_response_from_buffer(
      answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  for (const auto& [name, value] : answer.headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // Gives up only this function's reference; the queued response is kept by the library until it
  // has been sent.
  MHD_destroy_response(response);
  return queued;
}

WebResponse Refusal(int status, const char* text) {
  WebResponse response;
  response.status = status;
  response.contentType = "text/plain; charset=utf-8";
  response.body = text;
  return response;
}

MHD_Result Answer(void* own, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char* uploaded, std::size_t* uploadedSize, void** state) {
  if (*state == nullptr) {
    // The server keeps only a pointer for the request: freed by Finished, which it calls at
    // the request's end whatever became of it.
    *state = new Pending;
    return MHD_YES;
  }
  auto* pending = static_cast<Pending*>(*state);
  // Setting the size to 0 tells the library that the piece was taken. A piece that would pass the
  // limit is dropped, but the upload still runs to its end, and the 413 goes out on the last call.
  if (*uploadedSize != 0) {
    if (pending->body.size() + *uploadedSize > kLargestBody) {
      pending->tooLarge = true;
    } else {
      pending->body.append(uploaded, *uploadedSize);
    }
    *uploadedSize = 0;
    return MHD_YES;
  }
  if (pending->tooLarge) return Send(connection, Refusal(413, "The request is too large.\n"));
  WebRequest request;
  request.method = MethodNamed(method);
  request.path = url;
  MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, AddField, &request.query);
  request.host = Header(connection, MHD_HTTP_HEADER_HOST);
  request.cookie = Header(connection, MHD_HTTP_HEADER_COOKIE);
  if (request.method == Method::Post) {
    const std::string type = Header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    // Tested as a prefix, since a parameter such as a charset may follow the type.
    if (!type.starts_with("application/x-www-form-urlencoded")) {
      return Send(connection,
                  Refusal(415, "A form is sent as application/x-www-form-urlencoded.\n"));
    }
    request.form = DecodeForm(pending->body);
  }
  return Send(connection, static_cast<Site*>(own)->Answer(request));
}

void Finished(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<Pending*>(*state);
  *state = nullptr;
}

int PortOf(MHD_Daemon* daemon) {
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
  return info ? info->port : 0;
}

// The field to set depends on the address family; both hold the port in network byte order, hence
// htons.
void SetPort(ListenAddress& listen, int port) {
  if (listen.ipv6) {
    reinterpret_cast<sockaddr_in6*>(&listen.address)->sin6_port =
        htons(static_cast<std::uint16_t>(port));
  } else {
    reinterpret_cast<sockaddr_in*>(&listen.address)->sin_port =
        htons(static_cast<std::uint16_t>(port));
  }
}

}  // namespace

void HttpServer::Stop::operator()(MHD_Daemon* daemon) const {
  MHD_stop_daemon(daemon);
}

HttpServer::HttpServer(Site& site, const std::vector<ListenAddress>& addresses) : site_(site) {
  for (ListenAddress listen : addresses) {
    // The first address keeps the port it asks for and the later ones take the port it was bound
    // to: if it asks for 0 and gets 49200, the next is bound to 49200 too. `listen` is a copy, so
    // the caller's list is not changed.
    if (port_ != 0) SetPort(listen, port_);
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL;
    if (listen.ipv6) flags |= MHD_USE_IPv6;
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, Answer, &site_,  //
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&listen.address),
        MHD_OPTION_THREAD_POOL_SIZE, kThreads,  //
        MHD_OPTION_CONNECTION_LIMIT, kConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        kConnectionsFromOne, MHD_OPTION_CONNECTION_TIMEOUT, kSilentSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_NOTIFY_COMPLETED,
        Finished, nullptr, MHD_OPTION_END);
    if (daemon == nullptr) {
      // The exception destroys daemons_, which stops the daemons already started for earlier
      // addresses.
      throw std::runtime_error("cannot listen on " + listen.shown +
                               (port_ != 0 ? ":" + std::to_string(port_) : "") + ": " +
                               std::strerror(errno));
    }
    daemons_.emplace_back(daemon);
    shown_.push_back(listen.shown);
    // Asked of the running daemon, since for port 0 the system chooses the number only when the
    // socket is bound.
    if (port_ == 0) port_ = PortOf(daemon);
  }
}

HttpServer::~HttpServer() = default;

}  // namespace quillmark
