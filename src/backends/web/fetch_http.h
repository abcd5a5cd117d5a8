// The HTTP client in a browser, for the connectivity probe: the browser's own fetch, answered on
// the frame loop's thread (there is no other), so a fetch's `ready` just reads what the answer
// left. A relative URL is fetched from the page's own origin; another origin answers only when
// its server allows it (CORS), else the probe sees no answer.
//
// Any HTTP answer is ok with its status; no answer at all (refused, time-out, blocked) is not.
// The body is cut to `max_chars` whole UTF-8 characters as on the desktop. A fetch may outlive
// its client; destroying a fetch drops its answer (the request ends by itself, within the
// time-out).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/http_client.h"

namespace souk::web {

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(std::chrono::milliseconds total_timeout = std::chrono::seconds(10))
      : total_timeout_(total_timeout) {}

  std::unique_ptr<HttpFetch> get(const std::string& url, int max_chars) override;

 private:
  std::chrono::milliseconds total_timeout_;
};

}  // namespace souk::web
