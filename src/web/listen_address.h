#pragma once
#include <optional>
#include <string>
#include <vector>

#include "web/http_server.h"

namespace quillmark {

// The addresses `--listen ADDR:PORT` names: ADDR an IPv4 address, an IPv6 one in brackets
// ([::1]), or localhost for both loopback addresses; PORT 0-65535, 0 for a free one. Without
// it, both loopback addresses at a free port. Throws UsageError for anything else.
std::vector<ListenAddress> ListenAddresses(const std::optional<std::string>& listen);

}  // namespace quillmark
