// The HTTP client in a browser, for the connectivity probe: the browser's own fetch, answered on
// the frame loop's thread (there is no other), so a fetch's `ready` just reads what the answer
// left. A relative URL is fetched from the page's own origin; another origin answers only when
// its server allows it (CORS), else the probe sees no answer.
//
// Any HTTP answer is ok with its status; no answer at all (refused, time-out, blocked) is not.
// The body is cut to `max_chars` whole UTF-8 characters as on the desktop. A fetch may outlive
// its client; destroying a fetch drops its answer (the request ends by itself, within the
// time-out).
//
// A get of a URL whose request is still in flight, or answered less than a second ago (the same
// URL and character bound), shares that request's answer instead of asking again: a screen
// probes as it is made and again in its first frames, and one request answers both.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/http_client.h"

namespace souk::web {

struct FetchTransfer;

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(std::chrono::milliseconds total_timeout = std::chrono::seconds(10))
      : total_timeout_(total_timeout) {}

  std::unique_ptr<HttpFetch> get(const std::string& url, int max_chars) override;

 private:
  std::chrono::milliseconds total_timeout_;
  // The requests in flight or just answered, by URL and character bound.
  std::map<std::pair<std::string, int>, std::shared_ptr<FetchTransfer>> in_flight_;
};

}  // namespace souk::web
