/*
 * Wraps each fetch of the inner client so that the first result read through it also goes to the
 * observer, while the caller receives the inner result.
 */
#include "driver/tracing_http.h"

#include "net/connectivity.h"

namespace souk {

namespace {

int utf8_length(const std::string& text) {
  int n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): C3 A9 is two bytes but one
  // character.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

class TracingFetch : public HttpFetch {
 public:
  TracingFetch(std::unique_ptr<HttpFetch> inner, const TracingHttp::AnswerObserver& observer)
      : inner_(std::move(inner)), observer_(observer) {}
  bool ready() override { return inner_->ready(); }
  HttpResult result() override {
    HttpResult r = inner_->result();
    if (observer_ && !reported_) {
      reported_ = true;
      observer_(r.ok ? r.status : 0, utf8_length(z_internet::probe_result(r)));
    }
    return r;
  }

 private:
  std::unique_ptr<HttpFetch> inner_;
  // Refers to the client's own on_answer, so the TracingHttp must outlive its fetches.
  const TracingHttp::AnswerObserver& observer_;
  bool reported_ = false;
};

}  // namespace

std::unique_ptr<HttpFetch> TracingHttp::get(const std::string& url, int max_chars) {
  return std::make_unique<TracingFetch>(inner_.get(url, max_chars), on_answer);
}

}  // namespace souk
