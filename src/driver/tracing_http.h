// An HTTP client that reports each probe answer as the game reads it: its status (0 for no
// answer) and the length in characters of the probe result the connectivity check sees.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/http_client.h"

namespace souk {

class TracingHttp : public HttpClient {
 public:
  using AnswerObserver = std::function<void(int status, int result_len)>;

  explicit TracingHttp(HttpClient& inner) : inner_(inner) {}
  AnswerObserver on_answer;

  std::unique_ptr<HttpFetch> get(const std::string& url, int max_chars) override;

 private:
  HttpClient& inner_;
};

}  // namespace souk
