/*
 * Turns the text of a --listen option into the socket addresses a server listens on.
 * ListenAddresses cuts the text at a colon, checks the port, then tries localhost, a dotted IPv4
 * address and a bracketed IPv6 one, in that order. Ipv4 and Ipv6 fill in the socket structure and
 * mark loopback addresses. No name is looked up, so a host name other than localhost is refused.
 */
#include "web/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

ListenAddress Ipv4(const in_addr& host, int port, const std::string& shown) {
  ListenAddress listen;
  auto* address = reinterpret_cast<sockaddr_in*>(&listen.address);
  address->sin_family = AF_INET;
  address->sin_addr = host;
  address->sin_port = htons(static_cast<std::uint16_t>(port));
  listen.length = sizeof(sockaddr_in);
  listen.loopback = (ntohl(host.s_addr) >> 24) == 127;
  listen.shown = shown;
  return listen;
}

ListenAddress Ipv6(const in6_addr& host, int port, const std::string& shown) {
  ListenAddress listen;
  auto* address = reinterpret_cast<sockaddr_in6*>(&listen.address);
  address->sin6_family = AF_INET6;
  address->sin6_addr = host;
  address->sin6_port = htons(static_cast<std::uint16_t>(port));
  listen.length = sizeof(sockaddr_in6);
  listen.ipv6 = true;
  listen.loopback = std::memcmp(&host, &in6addr_loopback, sizeof host) == 0;
  listen.shown = "[" + shown + "]";
  return listen;
}

std::vector<ListenAddress> Loopback(int port) {
  in_addr four{};
  four.s_addr = htonl(INADDR_LOOPBACK);
  return {Ipv4(four, port, "127.0.0.1"), Ipv6(in6addr_loopback, port, "::1")};
}

}  // namespace

std::vector<ListenAddress> ListenAddresses(const std::optional<std::string>& listen) {
  if (!listen) return Loopback(0);
  const std::string& given = *listen;
  // The last colon, because an IPv6 address has its own: "[::1]:8080" gives "[::1]" and "8080".
  const std::size_t colon = given.rfind(':');
  const auto wrong = [&](const char* why) {
    return UsageError{"--listen " + given + ": " + why + " (ADDR:PORT, such as 127.0.0.1:8080)"};
  };
  if (colon == std::string::npos) throw wrong("no port");
  const std::string host = given.substr(0, colon), portText = given.substr(colon + 1);
  int port = -1;
  const auto [end, error] =
      std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // from_chars stops at the first character that is no digit, so "80x" gives 80 without an error
  // and is caught by `end`. It does take a minus sign, hence the test for a port below 0.
  if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
      port < 0 || port > 65535) {
    throw wrong("the port is not a number 0-65535");
  }
  if (host == "localhost") return Loopback(port);
  in_addr four{};
  if (inet_pton(AF_INET, host.c_str(), &four) == 1) return {Ipv4(four, port, host)};
  in6_addr six{};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']' &&
      inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &six) == 1) {
    return {Ipv6(six, port, host.substr(1, host.size() - 2))};
  }
  throw wrong("not an IP address or localhost");
}

}  // namespace quillmark
