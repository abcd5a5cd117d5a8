#include "backends/web/fetch_http.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <iterator>
#include <string_view>

#include "backends/common/utf8_prefix.h"

namespace souk::web {

// Shared by a fetch and the request in flight: the request's callbacks hold one reference (a
// heap-allocated shared_ptr in the request's user data) until the request ends. A request is never
// closed while in flight: closing one does not stop the browser's request from calling back
// later into what was freed. A fetch dropped early leaves its request to end by itself, within
// the time-out, and nobody reads the answer.
struct FetchTransfer {
  int max_chars = 0;
  bool done = false;
  double done_at = 0;  // emscripten_get_now() when the answer came
  HttpResult result;
};

namespace {

using Transfer = FetchTransfer;

// How long an answer stands for the network's state: a get within it takes that answer.
constexpr double kShareMs = 1000;
using Holder = std::shared_ptr<Transfer>;

void finish(emscripten_fetch_t* request) {
  auto* holder = static_cast<Holder*>(request->userData);
  Transfer& t = **holder;
  // Status 0: no answer reached the page (network, time-out, CORS); any other is an answer.
  t.result.ok = request->status != 0;
  t.result.status = request->status;
  if (t.result.ok && request->data)
    t.result.body = first_utf8_chars(
        std::string_view(request->data, static_cast<std::size_t>(request->numBytes)),
        t.max_chars);
  t.done = true;
  t.done_at = emscripten_get_now();
  delete holder;
  emscripten_fetch_close(request);
}

class BrowserFetch : public HttpFetch {
 public:
  explicit BrowserFetch(Holder transfer) : transfer_(std::move(transfer)) {}
  bool ready() override { return transfer_->done; }
  HttpResult result() override { return transfer_->result; }

 private:
  Holder transfer_;
};

}  // namespace

std::unique_ptr<HttpFetch> FetchHttpClient::get(const std::string& url, int max_chars) {
  const double now = emscripten_get_now();
  for (auto it = in_flight_.begin(); it != in_flight_.end();) {
    const Holder& held = it->second;
    const bool fresh = !held->done || now - held->done_at < kShareMs;
    it = fresh ? std::next(it) : in_flight_.erase(it);
  }
  const std::pair<std::string, int> key{url, max_chars};
  if (const auto it = in_flight_.find(key); it != in_flight_.end())
    return std::make_unique<BrowserFetch>(it->second);
  auto transfer = std::make_shared<Transfer>();
  in_flight_[key] = transfer;
  transfer->max_chars = max_chars;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(total_timeout_.count());
  attr.onsuccess = &finish;
  attr.onerror = &finish;
  attr.userData = new Holder(transfer);
  emscripten_fetch(&attr, url.c_str());
  return std::make_unique<BrowserFetch>(std::move(transfer));
}

}  // namespace souk::web
