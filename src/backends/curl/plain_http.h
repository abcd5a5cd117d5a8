// HTTP/1.1 GET over a plain TCP socket, for http:// URLs that go straight to their server: the
// probe page needs nothing more, and this costs no library at all (libcurl and the TLS libraries
// it brings weigh about 8 MB and several milliseconds at start). The HTTP client (curl_http.h)
// sends everything else (https, a proxy) through libcurl.
//
// It behaves as the client's libcurl transfer does: one request with `Connection: close`, no
// redirect followed, the body read once (whatever the first read after the headers brings, a
// chunked body's first chunk decoded), the connect time-out covering the name lookup and the
// connection, the total time-out covering everything. Whatever the server sends is checked
// before it is used: a status line that is not HTTP, headers over 64 KB, a chunk size that is
// not hexadecimal, a Content-Length that is not a number are "no answer".
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace souk {

// The parts of an http:// URL that a request needs.
struct PlainUrl {
  std::string host;  // without the brackets of an IPv6 address
  std::string port;  // "80" when the URL has none
  std::string target;  // the path and query, "/" at least; no fragment
  std::string host_header;  // as the Host header carries it
};

// An http:// URL split for a plain request; nothing when it is not http://, has user
// information, an empty host, a port that is not a number from 1 to 65535, or any byte that
// could break the request line (a space, a control character, a byte above 0x7E).
std::optional<PlainUrl> parse_plain_url(std::string_view url);

struct PlainRequest {
  PlainUrl url;
  int max_chars = 0;
  std::chrono::milliseconds connect_timeout{5000};
  std::chrono::milliseconds total_timeout{10000};
};

// Runs the request on the calling thread (a worker). It returns early, with no answer, once
// `cancelled` is set and `wake_fd` (an eventfd, or -1) becomes readable. The body is cut to
// `max_chars` whole UTF-8 characters (first_utf8_chars).
HttpResult plain_get(const PlainRequest& request, const std::atomic<bool>& cancelled, int wake_fd);

}  // namespace souk
