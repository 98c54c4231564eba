/*
 * Judges an address by its text alone. The whole text is screened for blanks and control
 * characters, then scheme, slashes and authority are cut off in turn, and the first failed step
 * refuses it. Path, query and fragment get no check beyond the first screen.
 */
#include "engine/platform/WebUrl.h"

#include <cctype>

namespace engine {
namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IsSchemeCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '+' || c == '-' || c == '.';
}

// host[:port] after any user information; an IPv6 host stands in brackets.
bool IsValidAuthority(std::string_view authority) {
  // The last '@' ends the user information, so "a@b@host" has the host "host".
  const std::size_t at = authority.rfind('@');
  std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
  std::string_view port;
  if (!hostPort.empty() && hostPort.front() == '[') {
    const std::size_t close = hostPort.find(']');
    // A closing bracket at index 1 means "[]", an empty host.
    if (close == std::string_view::npos || close == 1) return false;
    std::string_view after = hostPort.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
    }
  } else {
    const std::size_t colon = hostPort.find(':');
    const std::string_view host = hostPort.substr(0, colon);
    if (host.empty()) return false;
    if (colon != std::string_view::npos) port = hostPort.substr(colon + 1);
  }
  // An absent or empty port passes, so "host:" is accepted; in "host:1:2" the second colon lands
  // in the port and fails.
  for (char c : port)
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}
}  // namespace

bool IsWebUrl(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Compared as unsigned, so bytes from 0x80 up pass; a signed char would make them negative and
    // refuse them.
    if (u <= 0x20 || u == 0x7f) return false;
  }

  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = url.substr(0, colon);
  if (std::isalpha(static_cast<unsigned char>(scheme.front())) == 0) return false;
  for (char c : scheme)
    if (!IsSchemeCharacter(c)) return false;
  if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) return false;

  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  const std::string_view afterSlashes = rest.substr(2);
  // Cutting at the first '/', '?' or '#' keeps an '@' or ':' in the path out of the authority.
  return IsValidAuthority(afterSlashes.substr(0, afterSlashes.find_first_of("/?#")));
}
}  // namespace engine
