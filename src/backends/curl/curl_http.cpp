#include "backends/curl/curl_http.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

#include "backends/curl/plain_http.h"

namespace souk {

// What a worker, its fetch and the client share. The worker writes `result` and then sets
// `done`; nobody reads `result` before seeing `done`.
struct CurlHttpClient::Transfer {
  std::string url;
  int max_chars = 0;
  long connect_timeout_ms = 0;
  long total_timeout_ms = 0;
  std::function<void()> on_ready;  // called by the worker after `finish`

  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  HttpResult result;

  // Readable once cancelled, so that a cancel ends the worker's wait on its sockets.
  int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (wake_fd >= 0) close(wake_fd);
  }
  void cancel() {
    cancelled.store(true);
    const std::uint64_t one = 1;
    if (wake_fd >= 0 && write(wake_fd, &one, sizeof one) < 0) {
      // Full or gone: the worker still sees the flag within a poll period.
    }
  }
  void finish(HttpResult r) {
    result = std::move(r);
    done.store(true, std::memory_order_release);
  }
};

namespace {

using Transfer = CurlHttpClient::Transfer;

// How long a worker waits on its sockets between looks at the cancel flag when nothing wakes it.
constexpr int kPollMs = 1000;

// libcurl, loaded by the first transfer that needs it (https, or a proxy), on that transfer's
// worker: the library and the TLS libraries it brings (about 8 MB and several milliseconds) are
// then never on the way to the first frame, and a game that only probes a plain http page never
// loads them. Null functions when the library cannot be loaded: every such transfer fails.
struct CurlApi {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  bool loaded = false;
};

template <typename F>
bool bind_symbol(void* library, const char* name, F& to) {
  to = reinterpret_cast<F>(dlsym(library, name));
  return to != nullptr;
}

CurlApi load_curl() {
  CurlApi api;
  void* library = nullptr;
  for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
    if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!library) return api;
  const bool bound = bind_symbol(library, "curl_global_init", api.global_init) &&
                     bind_symbol(library, "curl_easy_init", api.easy_init) &&
                     bind_symbol(library, "curl_easy_setopt", api.easy_setopt) &&
                     bind_symbol(library, "curl_easy_getinfo", api.easy_getinfo) &&
                     bind_symbol(library, "curl_easy_cleanup", api.easy_cleanup) &&
                     bind_symbol(library, "curl_multi_init", api.multi_init) &&
                     bind_symbol(library, "curl_multi_add_handle", api.multi_add_handle) &&
                     bind_symbol(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                     bind_symbol(library, "curl_multi_perform", api.multi_perform) &&
                     bind_symbol(library, "curl_multi_poll", api.multi_poll) &&
                     bind_symbol(library, "curl_multi_info_read", api.multi_info_read) &&
                     bind_symbol(library, "curl_multi_cleanup", api.multi_cleanup);
  // libcurl 7.84 and later set themselves up safely from any thread (Debian 12 has 7.88), and
  // this runs once, under the guard of a function-local static.
  api.loaded = bound && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return api;
}

const CurlApi& curl_api() {
  static const CurlApi api = load_curl();
  return api;
}


// The body as the first network delivery brings it; the transfer ends after that one.
struct BodyReader {
  int max_chars = 0;
  bool stopped = false;
  std::string body;
};

std::size_t read_first_delivery(char* data, std::size_t size, std::size_t count, void* user) {
  auto* reader = static_cast<BodyReader*>(user);
  reader->body = first_utf8_chars(std::string_view(data, size * count), reader->max_chars);
  reader->stopped = true;
#ifdef CURL_WRITEFUNC_ERROR
  return CURL_WRITEFUNC_ERROR;
#else
  return 0;
#endif
}

// Loopback addresses never go through a proxy the environment names.
std::string no_proxy_list() {
  const char* env = std::getenv("no_proxy");
  if (!env || !*env) env = std::getenv("NO_PROXY");
  std::string list = env ? env : "";
  if (list == "*") return list;
  if (!list.empty()) list += ",";
  return list + "localhost,127.0.0.1,::1";
}

bool configure(const CurlApi& c, CURL* easy, const Transfer& t, BodyReader& reader,
               const std::string& no_proxy) {
  curl_write_callback write = &read_first_delivery;
  return c.easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.connect_timeout_ms) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.total_timeout_ms) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_NOPROXY, no_proxy.c_str()) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_USERAGENT, "souk") == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, write) == CURLE_OK &&
         c.easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&reader)) == CURLE_OK;
}

// Drives the transfer until it ends or is cancelled; returns its outcome, or nothing when it
// was cancelled or the multi interface failed.
bool drive(const CurlApi& c, CURLM* multi, Transfer& t, CURLcode& outcome) {
  while (!t.cancelled.load()) {
    int running = 0;
    if (c.multi_perform(multi, &running) != CURLM_OK) return false;
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = c.multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
          outcome = message->data.result;
          return true;
        }
      }
      return false;
    }
    curl_waitfd wake{t.wake_fd, CURL_WAIT_POLLIN, 0};
    if (c.multi_poll(multi, t.wake_fd >= 0 ? &wake : nullptr, t.wake_fd >= 0 ? 1 : 0, kPollMs,
                     nullptr) != CURLM_OK)
      return false;
  }
  return false;
}

HttpResult perform_with_curl(Transfer& t) {
  const CurlApi& c = curl_api();
  if (!c.loaded) return {};
  HttpResult result;
  CURL* easy = c.easy_init();
  CURLM* multi = c.multi_init();
  BodyReader reader{t.max_chars < 0 ? 0 : t.max_chars, false, {}};
  const std::string no_proxy = no_proxy_list();
  if (easy && multi && configure(c, easy, t, reader, no_proxy) &&
      c.multi_add_handle(multi, easy) == CURLM_OK) {
    CURLcode outcome = CURLE_OK;
    const bool ended = drive(c, multi, t, outcome);
    // Ending the transfer after the first delivery shows as a write error: that one is ours.
    const bool answered =
        ended && (outcome == CURLE_OK || (outcome == CURLE_WRITE_ERROR && reader.stopped));
    long status = 0;
    if (answered) c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (answered && status > 0) result = HttpResult{true, static_cast<int>(status), reader.body};
    c.multi_remove_handle(multi, easy);
  }
  if (easy) c.easy_cleanup(easy);
  if (multi) c.multi_cleanup(multi);
  return result;
}

bool starts_with_scheme(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if ((url[i] | 0x20) != scheme[i]) return false;
  return true;
}

// Whether the environment names a proxy that libcurl would send `host` through (the loopback
// addresses never go through one: no_proxy_list).
bool proxied(const std::string& host) {
  if (host == "localhost" || host == "127.0.0.1" || host == "::1") return false;
  for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

HttpResult perform(Transfer& t) {
  // Only http and https are spoken; nothing else is worth loading libcurl for.
  if (starts_with_scheme(t.url, "http://")) {
    if (const std::optional<PlainUrl> plain = parse_plain_url(t.url); plain && !proxied(plain->host)) {
      PlainRequest request{*plain, t.max_chars, std::chrono::milliseconds(t.connect_timeout_ms),
                           std::chrono::milliseconds(t.total_timeout_ms)};
      return plain_get(request, t.cancelled, t.wake_fd);
    }
    return perform_with_curl(t);
  }
  if (starts_with_scheme(t.url, "https://")) return perform_with_curl(t);
  return {};
}

void run_transfer(std::shared_ptr<Transfer> transfer) {
  transfer->finish(perform(*transfer));
  if (transfer->on_ready) transfer->on_ready();
}

class CurlFetch : public HttpFetch {
 public:
  explicit CurlFetch(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
  ~CurlFetch() override {
    if (!ready()) transfer_->cancel();
  }
  bool ready() override { return transfer_->done.load(std::memory_order_acquire); }
  HttpResult result() override { return ready() ? transfer_->result : HttpResult{}; }

 private:
  std::shared_ptr<Transfer> transfer_;
};

}  // namespace


CurlHttpClient::CurlHttpClient(std::chrono::milliseconds connect_timeout,
                               std::chrono::milliseconds total_timeout)
    : connect_timeout_(connect_timeout), total_timeout_(total_timeout) {}

CurlHttpClient::~CurlHttpClient() {
  for (auto& worker : workers_) worker.transfer->cancel();
  for (auto& worker : workers_)
    if (worker.thread.joinable()) worker.thread.join();
}

void CurlHttpClient::join_finished_workers() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->transfer->done.load(std::memory_order_acquire)) {
      if (it->thread.joinable()) it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

std::unique_ptr<HttpFetch> CurlHttpClient::get(const std::string& url, int max_chars) {
  join_finished_workers();
  auto transfer = std::make_shared<Transfer>();
  transfer->url = url;
  transfer->max_chars = max_chars;
  transfer->connect_timeout_ms = static_cast<long>(connect_timeout_.count());
  transfer->total_timeout_ms = static_cast<long>(total_timeout_.count());
  transfer->on_ready = on_ready_;
  try {
    workers_.reserve(workers_.size() + 1);
    std::thread thread(run_transfer, transfer);
    workers_.push_back(Worker{std::move(thread), transfer});
  } catch (const std::exception&) {
    // No thread to run it on: the fetch is an answerless one, ready at once.
    transfer->finish(HttpResult{});
  }
  return std::make_unique<CurlFetch>(std::move(transfer));
}

}  // namespace souk
