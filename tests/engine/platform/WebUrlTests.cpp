/*
 * Runs a table of addresses through IsWebUrl, varying the scheme, slashes, host, port and stray
 * characters.
 */
#include "engine/platform/WebUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
TEST(WebUrlTests, AcceptsOnlyAbsoluteHttpAndHttpsAddresses) {
  // The scheme ignores case, and a host must follow exactly two slashes, so a lone port or a third
  // slash is refused. Spaces and control characters are refused and not trimmed. Shell characters
  // in the query are accepted, so whoever opens the address must keep it away from a shell.
  const struct {
    std::string url;
    bool accepted;
  } cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://Example.com/", true},
      {"https://user@host.example:8080/x", true},
      {"https://[::1]:443/", true},
      {"https://example.com/?q=$(touch${IFS}x);y=`id`", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.leaprun.game", false},
      {"ftp://example.com", false},
      {"  https://example.com", false},
      {"https://example.com ", false},
      {"\thttps://example.com", false},
      {"https://example.com\n--new-window", false},
      {"https://exa mple.com", false},
      {std::string("https://exa\x01mple.com"), false},
      {"-https://example.com", false},
      {"--help", false},
      {"https:example.com", false},
      {"https:/example.com", false},
      {"https:\\\\example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://:443/", false},
      {"https://host:port/", false},
      {"1https://example.com", false},
      {"://example.com", false},
      {"", false},
  };
  // The quotes make leading and trailing blanks visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.accepted) << '"' << c.url << '"';
}
}  // namespace
}  // namespace engine
