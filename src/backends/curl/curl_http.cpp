#include "backends/curl/curl_http.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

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

  // The worker's multi handle while it exists, so that a cancel can wake the worker's wait.
  std::mutex multi_mutex;
  CURLM* multi = nullptr;

  void cancel() {
    cancelled.store(true);
    std::lock_guard<std::mutex> lock(multi_mutex);
    if (multi) curl_multi_wakeup(multi);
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

// The length of the UTF-8 character that starts at `at`: its byte count, 0 when it is cut off
// by the end of `bytes`, -1 when the bytes there start no valid character.
int utf8_length_at(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (at + k >= bytes.size()) return 0;
    const unsigned char next = byte(at + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (next < lo || next > hi) return -1;
  }
  return length;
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

bool configure(CURL* easy, const Transfer& t, BodyReader& reader, const std::string& no_proxy) {
  return curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.connect_timeout_ms) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.total_timeout_ms) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_NOPROXY, no_proxy.c_str()) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_USERAGENT, "souk") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &read_first_delivery) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reader) == CURLE_OK;
}

// Drives the transfer until it ends or is cancelled; returns its outcome, or nothing when it
// was cancelled or the multi interface failed.
bool drive(CURLM* multi, Transfer& t, CURLcode& outcome) {
  while (!t.cancelled.load()) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return false;
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
          outcome = message->data.result;
          return true;
        }
      }
      return false;
    }
    if (curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) return false;
  }
  return false;
}

HttpResult perform(Transfer& t) {
  HttpResult result;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  BodyReader reader{t.max_chars < 0 ? 0 : t.max_chars, false, {}};
  const std::string no_proxy = no_proxy_list();
  if (easy && multi && configure(easy, t, reader, no_proxy) &&
      curl_multi_add_handle(multi, easy) == CURLM_OK) {
    {
      std::lock_guard<std::mutex> lock(t.multi_mutex);
      t.multi = multi;
    }
    CURLcode outcome = CURLE_OK;
    const bool ended = drive(multi, t, outcome);
    {
      std::lock_guard<std::mutex> lock(t.multi_mutex);
      t.multi = nullptr;
    }
    // Ending the transfer after the first delivery shows as a write error: that one is ours.
    const bool answered =
        ended && (outcome == CURLE_OK || (outcome == CURLE_WRITE_ERROR && reader.stopped));
    long status = 0;
    if (answered) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (answered && status > 0) result = HttpResult{true, static_cast<int>(status), reader.body};
    curl_multi_remove_handle(multi, easy);
  }
  if (easy) curl_easy_cleanup(easy);
  if (multi) curl_multi_cleanup(multi);
  return result;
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

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string first_utf8_chars(std::string_view bytes, int max_chars) {
  std::string out;
  std::size_t at = 0;
  for (int count = 0; count < max_chars && at < bytes.size(); ++count) {
    const int length = utf8_length_at(bytes, at);
    if (length == 0) break;
    if (length < 0) {
      out += "\xEF\xBF\xBD";
      ++at;
    } else {
      out.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    }
  }
  return out;
}

CurlHttpClient::CurlHttpClient(std::chrono::milliseconds connect_timeout,
                               std::chrono::milliseconds total_timeout)
    : connect_timeout_(connect_timeout), total_timeout_(total_timeout) {
  init_curl_once();
}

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
