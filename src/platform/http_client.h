// The HTTP client behind the connectivity probe. A fetch runs off the frame loop; its result is
// collected by polling on the frame loop.
#pragma once

#include <memory>
#include <string>

namespace souk {

struct HttpResult {
  bool ok = false;    // false: no answer (no network, refused, time-out, bad URL)
  int status = 0;     // HTTP status when ok
  std::string body;   // the first characters of the body, at most `max_chars` UTF-8 characters
};

class HttpFetch {
 public:
  virtual ~HttpFetch() = default;
  // True once the result is ready; then `result` may be read. Never blocks.
  virtual bool ready() = 0;
  virtual HttpResult result() = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET of `url` reading at most `max_chars` characters of the body. Returns at once.
  virtual std::unique_ptr<HttpFetch> get(const std::string& url, int max_chars) = 0;
};

}  // namespace souk
