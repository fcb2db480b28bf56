#pragma once
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "web/site.h"

struct MHD_Daemon;

namespace quillmark {

// An address to listen on: an IPv4 or IPv6 socket address, its port 0 for a free one.
struct ListenAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
  bool ipv6 = false;
  bool loopback = false;
  std::string shown;  // as a URL names it: 127.0.0.1, [::1]
};

// Serves `site` over HTTP with libmicrohttpd on each address, from threads of its own, until
// it goes. Every address takes the same port: the first's, a free one where it asks for 0.
// Bounded so that no client can hold the site: connections in all and from one address, the
// memory of one connection (which bounds a request's headers), a POST's body, and the time a
// connection may stay silent. Throws std::runtime_error naming the address that cannot be
// listened on.
class HttpServer {
 public:
  HttpServer(Site& site, const std::vector<ListenAddress>& addresses);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  int Port() const { return port_; }
  // Each address listened on, as a URL names it.
  const std::vector<std::string>& Addresses() const { return shown_; }

 private:
  struct Stop {
    void operator()(MHD_Daemon* daemon) const;
  };
  Site& site_;
  std::vector<std::unique_ptr<MHD_Daemon, Stop>> daemons_;
  std::vector<std::string> shown_;
  int port_ = 0;
};

}  // namespace quillmark
