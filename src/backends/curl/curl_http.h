// The HTTP client, for the connectivity probe: plain http:// straight to its server on a socket
// of its own (plain_http.h), https:// and anything a proxy in the environment takes on libcurl,
// which is loaded by the first transfer that needs it, on that transfer's worker.
//
// Each `get` runs its transfer on a worker thread of its own and returns at once; the fetch's
// `ready` only reads a flag, so the frame loop polls it every frame without waiting. Only http
// and https are spoken (file://, ftp:// and the rest fail at once), redirects are not followed,
// and every transfer ends within the total time-out.
//
// The body is read once: whatever the first delivery from the network brings (one byte or
// 16 KB), cut to at most `max_chars` whole UTF-8 characters, and the transfer ends there, so a
// 10 MB page costs one buffer. Any HTTP answer is ok with its status (a 204 or an empty body
// gives an empty text); no answer at all (refused, time-out, a bad URL, a broken reply) is not.
//
// Lifetimes: a fetch may outlive its client, and either may be destroyed while its transfer
// runs. Destroying a fetch cancels its transfer; destroying the client cancels every transfer
// still running and waits for its workers, which stop within moments of being told. A fetch
// whose transfer was cancelled is ready with ok = false. `get` and the destructor are called
// from one thread (the frame loop); a fetch belongs to the thread that polls it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "backends/common/utf8_prefix.h"
#include "platform/http_client.h"

namespace souk {

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(std::chrono::milliseconds connect_timeout = std::chrono::seconds(5),
                          std::chrono::milliseconds total_timeout = std::chrono::seconds(10));
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::unique_ptr<HttpFetch> get(const std::string& url, int max_chars) override;

  // Called on a worker's thread once its fetch is ready (answered, failed or cancelled), so
  // that a frame loop asleep between frames can come round to collect it. It must be safe to
  // call from any thread; it applies to the fetches started after it is set.
  void set_on_ready(std::function<void()> on_ready) { on_ready_ = std::move(on_ready); }

  struct Transfer;  // shared by a worker, its fetch and the client

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<Transfer> transfer;
  };
  void join_finished_workers();

  std::chrono::milliseconds connect_timeout_;
  std::chrono::milliseconds total_timeout_;
  std::function<void()> on_ready_;
  std::vector<Worker> workers_;
};

}  // namespace souk
