#include "backends/curl/plain_http.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace souk {
namespace {

struct UrlCase {
  const char* url;
  bool parsed;
  const char* host;
  const char* port;
  const char* target;
  const char* host_header;
};

TEST(ParsePlainUrl, SplitsWhatARequestNeedsAndRefusesWhatCouldBreakIt) {
  const UrlCase cases[] = {
      {"http://example.com/", true, "example.com", "80", "/", "example.com"},
      {"http://example.com", true, "example.com", "80", "/", "example.com"},
      {"HTTP://Example.com:8080/a/b?q=1#frag", true, "Example.com", "8080", "/a/b?q=1", "Example.com:8080"},
      {"http://example.com?q", true, "example.com", "80", "/?q", "example.com"},
      {"http://127.0.0.1:5/p", true, "127.0.0.1", "5", "/p", "127.0.0.1:5"},
      {"http://[::1]:81/", true, "::1", "81", "/", "[::1]:81"},
      {"http://[::1]/", true, "::1", "80", "/", "[::1]"},
      // Not for a plain request: another scheme, user information, no host, a bad port.
      {"https://example.com/", false, "", "", "", ""},
      {"ftp://example.com/", false, "", "", "", ""},
      {"http://user:secret@example.com/", false, "", "", "", ""},
      {"http:///path", false, "", "", "", ""},
      {"http://:80/", false, "", "", "", ""},
      {"http://example.com:0/", false, "", "", "", ""},
      {"http://example.com:65536/", false, "", "", "", ""},
      {"http://example.com:8o/", false, "", "", "", ""},
      {"http://[::1/", false, "", "", "", ""},
      {"http://::1/", false, "", "", "", ""},
      // Bytes that would end the request line or add a header.
      {"http://example.com/a b", false, "", "", "", ""},
      {"http://example.com/\r\nX-Injected: 1", false, "", "", "", ""},
      {"http://example.com/\x7f", false, "", "", "", ""},
      {"http://example.com/\xd8\xb3", false, "", "", "", ""},
  };
  for (const UrlCase& c : cases) {
    const std::optional<PlainUrl> got = parse_plain_url(c.url);
    ASSERT_EQ(got.has_value(), c.parsed) << c.url;
    if (!got) continue;
    EXPECT_EQ(got->host, c.host) << c.url;
    EXPECT_EQ(got->port, c.port) << c.url;
    EXPECT_EQ(got->target, c.target) << c.url;
    EXPECT_EQ(got->host_header, c.host_header) << c.url;
  }
}

}  // namespace
}  // namespace souk
