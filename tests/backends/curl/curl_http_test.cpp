/*
 * Runs CurlHttpClient against a small TCP server on the loopback interface, so the transfers are
 * real but need no outside network. The server's thread accepts a connection, reads the request,
 * acts out the mode of its plan, closes and counts the connection as done. A typical test starts a
 * fetch, polls it until it is ready and checks the result, then asks the server what the client
 * did on the wire. What the server noted about a connection is final only once it is counted as
 * done, so tests wait for that count before they read it.
 */
#include "backends/curl/curl_http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace souk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// --- a loopback HTTP server ---

// Serves one connection at a time on 127.0.0.1, on a port the system picks, from a thread of
// its own. Every wait it makes is bounded, so a faulty client cannot hang the test.
class LoopbackServer {
 public:
  enum class Mode {
    Reply,            // send `reply` and close
    ReplyThenLinger,  // send `reply` (a first part of a longer body), then wait for the close
    Flood,            // send `reply` (the headers), then `flood_bytes` of 'a' as long as accepted
    Hold,             // answer nothing until `release`, then send `reply`
    InterimFlood,     // send interim replies ("100 Continue") back to back, never a final one
  };
  struct Plan {
    // One plan serves each connection of a server; flood_bytes matters only in Flood mode.
    Mode mode = Mode::Reply;
    std::string reply;
    std::size_t flood_bytes = 0;
  };

  explicit LoopbackServer(Plan plan) : plan_(std::move(plan)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so tests
    // running side by side do not collide.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      // An ASSERT cannot be used in a constructor, so the failure is recorded by hand. No thread
      // is started then, which is why the destructor asks joinable() first.
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      return;
    }
    port_ = ntohs(address.sin_port);
    // The socket is already listening here, so a client may connect as soon as the constructor
    // returns: its connection queues until the thread accepts it.
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    // The order matters: the thread sees the flag within one short poll and is joined, and only
    // then is the listener it polls closed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }

  std::string url(const std::string& path = "/probe") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  bool wait_for_requests(int n, std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is checked under the lock before waiting, so a request counted before this
    // call is not missed. False means the limit ran out.
    return changed_.wait_for(lock, limit, [&] { return requests_ >= n; });
  }
  bool wait_for_connections_done(int n, std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A connection counts as done after its handler has returned and its socket is closed, so
    // client_closed() and flooded() no longer change for it.
    return changed_.wait_for(lock, limit, [&] { return done_ >= n; });
  }
  void release() { released_ = true; }

  int requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // Counts accepted connections even when no request followed, so 0 means that the client did not
  // get as far as connecting.
  int connections() const { return accepted_; }
  // Whether the client closed the connection while the server still held it open.
  bool client_closed() const { return client_closed_; }
  std::size_t flooded() const { return flooded_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      // Waiting in slices of 20 ms instead of blocking in accept lets the thread notice stop_
      // soon.
      if (poll(&wait, 1, 20) != 1) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      ++accepted_;
      handle(connection);
      close(connection);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_;
      }
      // The count is raised under the lock, but the waiters are woken after it is released, so
      // they need not wait for it again.
      changed_.notify_all();
    }
  }

  void handle(int connection) {
    // A connection without a complete request gets no reply and is not counted as a request, but
    // serve() still counts it as done.
    if (!read_request(connection)) return;
    switch (plan_.mode) {
      case Mode::Reply:
        send_all(connection, plan_.reply);
        break;
      case Mode::ReplyThenLinger:
        // The wait starts only when the whole reply was sent, and its outcome tells whether the
        // client closed or the server's 5 s ran out.
        if (send_all(connection, plan_.reply)) client_closed_ = wait_for_close(connection, 5s);
        break;
      case Mode::Flood:
        flood(connection);
        break;
      case Mode::Hold:
        hold(connection);
        break;
      case Mode::InterimFlood:
        flood_interim_replies(connection);
        break;
    }
  }

  bool read_request(int connection) {
    std::string request;
    const auto deadline = Clock::now() + 2s;
    // The request may arrive in pieces, so the whole text collected so far is searched for the
    // blank line that ends the headers. A request body is not expected.
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (stop_ || Clock::now() > deadline) return false;
      pollfd wait{connection, POLLIN, 0};
      if (poll(&wait, 1, 20) != 1) continue;
      char buffer[2048];
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      // Zero means that the client closed, a negative value that the read failed; both leave no
      // request to answer.
      if (n <= 0) return false;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The request is counted before any reply goes out, so a test can wait for it and know that
      // the client is still without an answer.
      ++requests_;
    }
    changed_.notify_all();
    return true;
  }

  static bool send_all(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // One send may take only part of the bytes, so the loop goes on from what was taken.
      // MSG_NOSIGNAL turns writing to a closed connection into an error return, where SIGPIPE
      // would end the whole test program.
      const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // True when the client closed (or reset) the connection within `limit`.
  bool wait_for_close(int connection, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!stop_ && Clock::now() < deadline) {
      pollfd wait{connection, POLLIN, 0};
      if (poll(&wait, 1, 20) != 1) continue;
      char buffer[256];
      // Bytes that still arrive are read and dropped; only an end of the stream or an error, such
      // as a reset, counts as the close.
      if (recv(connection, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }

  void flood(int connection) {
    // A small send buffer and a send time-out: a client that stops reading stops the flood.
    const int buffer_size = 32 * 1024;
    // With little room in the send buffer, the number of bytes sent stays nearer to what the
    // client has really taken.
    setsockopt(connection, SOL_SOCKET, SO_SNDBUF, &buffer_size, sizeof buffer_size);
    timeval timeout{5, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (!send_all(connection, plan_.reply)) return;
    const std::string chunk(64 * 1024, 'a');
    std::size_t sent = 0;
    while (!stop_ && sent < plan_.flood_bytes) {
      // The last piece is cut to what remains, so the body never exceeds the length announced in
      // the headers.
      const std::size_t size = std::min(chunk.size(), plan_.flood_bytes - sent);
      const ssize_t n = send(connection, chunk.data(), size, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
      // This counts bytes the system accepted for sending, some of which the client may never have
      // read.
      flooded_ = sent;
    }
  }

  void flood_interim_replies(int connection) {
    timeval timeout{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
    // Sending fails once the client has closed, which is the expected end; the deadline bounds the
    // loop for a client that keeps reading.
    const auto deadline = Clock::now() + 10s;
    while (!stop_ && Clock::now() < deadline && send_all(connection, interim)) {
    }
    client_closed_ = true;
  }

  void hold(int connection) {
    const auto deadline = Clock::now() + 5s;
    while (!stop_ && Clock::now() < deadline) {
      // The flag is looked at once a round, so a release takes effect after at most about 20 ms
      // and needs no notification.
      if (released_) {
        send_all(connection, plan_.reply);
        return;
      }
      pollfd wait{connection, POLLIN, 0};
      if (poll(&wait, 1, 20) != 1) continue;
      char buffer[256];
      // Reading during the hold is how a client that gives up is noticed; without it the
      // connection would stay open until the deadline.
      if (recv(connection, buffer, sizeof buffer, 0) <= 0) {
        client_closed_ = true;
        return;
      }
    }
  }

  // Set before the thread starts and not changed afterwards, so the thread reads it without a
  // lock.
  Plan plan_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  // The atomics are shared by the test and the server thread one value at a time, without the
  // mutex.
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  std::atomic<bool> client_closed_{false};
  std::atomic<int> accepted_{0};
  std::atomic<std::size_t> flooded_{0};
  // Guards requests_ and done_, the two counts that tests wait for through changed_.
  std::mutex mutex_;
  std::condition_variable changed_;
  int requests_ = 0;
  int done_ = 0;
};

std::string http_reply(const std::string& status_line, const std::string& body,
                       const std::string& extra_headers = "") {
  // The length is counted in bytes, not characters: 100 two-byte Arabic letters announce 200. Each
  // extra header must bring its own line ending, since it is put straight before the next one.
  return "HTTP/1.1 " + status_line + "\r\nContent-Type: text/html; charset=utf-8\r\n" +
         extra_headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Polls as the frame loop does, for a bounded while.
bool wait_ready(HttpFetch& fetch, std::chrono::milliseconds limit = 5s) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (fetch.ready()) return true;
    std::this_thread::sleep_for(1ms);
  }
  // One last look after the deadline, so a fetch that became ready during the final sleep still
  // counts.
  return fetch.ready();
}

// --- cutting the body ---

TEST(FirstUtf8Chars, KeepsWholeCharactersOnly) {
  const std::string four = "\xf0\x9f\x98\x80";  // U+1F600, four bytes
  const std::string replacement = "\xef\xbf\xbd";
  // The mixed text has characters of 1, 2, 3 and 4 bytes: a limit of 4 keeps those 10 bytes and
  // drops the x, a limit of 3 keeps the first 6. The literal with \xff is split before the b
  // because a hex escape would otherwise take in that letter as another digit. The malformed cases
  // include an overlong form, a surrogate and a value above U+10FFFF.
  struct Case {
    std::string bytes;
    int max_chars;
    std::string expected;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 0, ""},
      {"", 80, ""},
      {"a\xc3\xa9\xe2\x82\xac" + four + "x", 4, "a\xc3\xa9\xe2\x82\xac" + four},
      {"a\xc3\xa9\xe2\x82\xac" + four + "x", 3, "a\xc3\xa9\xe2\x82\xac"},
      {repeat(four, 81), 80, repeat(four, 80)},
      {std::string("a\0b", 3), 3, std::string("a\0b", 3)},
      // A character cut off at the end of the delivery is left out.
      {"ab\xe2\x82", 80, "ab"},
      {"ab" + four.substr(0, 3), 80, "ab"},
      // Bytes that start no character read as U+FFFD, one character each.
      {"a\xff" "b", 80, "a" + replacement + "b"},
      {"\xc0\xaf", 80, replacement + replacement},
      {"\xed\xa0\x80", 1, replacement},
      {"\x80z", 2, replacement + "z"},
      {"\xf4\x90\x80\x80", 1, replacement},
  };
  for (const auto& c : cases)
    EXPECT_EQ(first_utf8_chars(c.bytes, c.max_chars), c.expected)
        << testing::PrintToString(c.bytes) << " max " << c.max_chars;
}

// --- answers ---

struct Answer {
  // Also becomes the last part of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // The raw bytes put on the wire, status line and headers included, so that malformed replies can
  // be given too.
  std::string reply;
  bool ok;
  // Stays 0 when there is no valid answer, even if a status line with 200 had arrived.
  int status;
  std::string body;
};

// GoogleTest finds this by the argument's type and prints the short name in place of the whole
// structure.
void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

class AnswerTest : public ::testing::TestWithParam<Answer> {};

TEST_P(AnswerTest, GivesStatusAndFirst80Characters) {
  const Answer& answer = GetParam();
  LoopbackServer server({LoopbackServer::Mode::Reply, answer.reply, 0});
  CurlHttpClient client(1s, 5s);
  auto fetch = client.get(server.url(), 80);
  ASSERT_TRUE(wait_ready(*fetch));
  const HttpResult result = fetch->result();
  EXPECT_EQ(result.ok, answer.ok);
  EXPECT_EQ(result.status, answer.status);
  EXPECT_EQ(result.body, answer.body);
  // The redirect case points to a path on this same server, so following it would show up as a
  // second request.
  EXPECT_EQ(server.requests(), 1) << "a redirect was followed";
}

// The part before the x's is 50 characters long, so the first 80 hold the title and 30 x's, while
// the late marker begins at offset 250 and must not appear.
const std::string kPage = "<html><head><title>souk-probe</title></head><body>" +
                          std::string(200, 'x') + "late-marker</body></html>";

// ok means that a valid HTTP answer came, whatever its status, so 301 and 500 are ok too; a broken
// or incomplete answer gives not ok, status 0 and an empty body. In the chunked case the size b is
// hexadecimal for the 11 bytes of "hello chunk", and the text after the semicolon is an extension
// to be ignored. The limit counts characters: 80 Arabic letters are 160 bytes, 80 four-byte
// characters are 320.
INSTANTIATE_TEST_SUITE_P(
    Replies, AnswerTest,
    ::testing::Values(
        Answer{"MarkerWithinThe80", http_reply("200 OK", kPage), true, 200, kPage.substr(0, 80)},
        Answer{"ShortPage", http_reply("200 OK", "hi"), true, 200, "hi"},
        Answer{"NoContent", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", true, 204, ""},
        Answer{"EmptyBody", http_reply("200 OK", ""), true, 200, ""},
        Answer{"Status299", http_reply("299 Odd", "odd page"), true, 299, "odd page"},
        Answer{"RedirectNotFollowed",
               http_reply("301 Moved Permanently", "moved", "Location: /elsewhere\r\n"), true,
               301, "moved"},
        Answer{"ServerError", http_reply("500 Internal Server Error", "oops"), true, 500, "oops"},
        Answer{"ArabicCutAt80Characters", http_reply("200 OK", repeat("\xd8\xb3", 100)), true, 200,
               repeat("\xd8\xb3", 80)},
        Answer{"FourByteCharactersCutAt80", http_reply("200 OK", repeat("\xf0\x9f\x98\x80", 90)),
               true, 200, repeat("\xf0\x9f\x98\x80", 80)},
        Answer{"Chunked",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
               "b;name=x\r\nhello chunk\r\n0\r\n\r\n",
               true, 200, "hello chunk"},
        Answer{"InterimResponseSkipped",
               "HTTP/1.1 100 Continue\r\n\r\n" + http_reply("200 OK", "after interim"), true, 200,
               "after interim"},
        Answer{"ClosedBeforeAnnouncedBody",
               "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n", false, 0,
               ""},
        Answer{"BadChunkSize",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nbody\r\n", false, 0,
               ""},
        Answer{"BadContentLength",
               "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nbody", false, 0, ""},
        Answer{"NotHttp", "garbage without a status line\r\n\r\n", false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurlHttpClient, ReadsOnlyTheFirstDelivery) {
  // The server sends the start of a 1000-byte body and then waits: a client that read on would
  // wait with it; one that reads once ends the transfer and closes.
  LoopbackServer server({LoopbackServer::Mode::ReplyThenLinger,
                         "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nfirst-part", 0});
  CurlHttpClient client(1s, 5s);
  auto fetch = client.get(server.url(), 80);
  ASSERT_TRUE(wait_ready(*fetch));
  const HttpResult result = fetch->result();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "first-part");
  // The fetch can be ready before the server has noticed the close, so the flag is read only after
  // the connection is done.
  ASSERT_TRUE(server.wait_for_connections_done(1));
  EXPECT_TRUE(server.client_closed());
}

TEST(CurlHttpClient, HugeBodyCostsOneDelivery) {
  constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
  LoopbackServer server({LoopbackServer::Mode::Flood,
                         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kTenMegabytes) +
                             "\r\n\r\n",
                         kTenMegabytes});
  CurlHttpClient client(1s, 5s);
  auto fetch = client.get(server.url(), 80);
  ASSERT_TRUE(wait_ready(*fetch));
  const HttpResult result = fetch->result();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.status, 200);
  EXPECT_FALSE(result.body.empty());
  EXPECT_LE(result.body.size(), 80u);
  // How much the first delivery holds is not fixed, so the test accepts any length from 1 to 80 as
  // long as each character is an a.
  EXPECT_EQ(result.body, std::string(result.body.size(), 'a'));
  ASSERT_TRUE(server.wait_for_connections_done(1));
  // Socket buffers take in more than the client reads, so the test asks only that the flood
  // stopped short of the full 10 MB.
  EXPECT_LT(server.flooded(), kTenMegabytes) << "the client read the whole body";
}

// --- no answer ---

TEST(CurlHttpClient, ReadyDoesNotWaitForTheAnswer) {
  LoopbackServer server({LoopbackServer::Mode::Hold, http_reply("200 OK", "released"), 0});
  CurlHttpClient client(1s, 5s);
  auto fetch = client.get(server.url(), 80);
  // Once the request has arrived, the transfer is certainly under way and unanswered, so the polls
  // below cannot just be running ahead of its start.
  ASSERT_TRUE(server.wait_for_requests(1));
  // The server answers only when released, so a ready() that waited for the transfer would
  // come back true after the time-out.
  for (int poll_no = 0; poll_no < 50; ++poll_no) {
    ASSERT_FALSE(fetch->ready()) << "poll " << poll_no;
    // Asking for the result early is allowed and gives one that is not ok.
    EXPECT_FALSE(fetch->result().ok);
  }
  server.release();
  ASSERT_TRUE(wait_ready(*fetch));
  EXPECT_TRUE(fetch->result().ok);
  EXPECT_EQ(fetch->result().body, "released");
}

TEST(CurlHttpClient, ServerThatNeverAnswersEndsAtTheTotalTimeOut) {
  LoopbackServer server({LoopbackServer::Mode::Hold, "", 0});
  // The 300 ms are far below the 5 s for which the server holds a connection, so the end must come
  // from the client's time-out and not from the server closing.
  CurlHttpClient client(1s, 300ms);
  auto fetch = client.get(server.url(), 80);
  ASSERT_TRUE(wait_ready(*fetch));
  EXPECT_FALSE(fetch->result().ok);
  EXPECT_EQ(fetch->result().status, 0);
  ASSERT_TRUE(server.wait_for_connections_done(1));
  EXPECT_TRUE(server.client_closed());
}

TEST(CurlHttpClient, EndlessInterimRepliesAreNoAnswer) {
  // The server never stops sending "100 Continue": the client gives up long before its
  // 60 s time-out instead of reading interim replies for ever.
  LoopbackServer server({LoopbackServer::Mode::InterimFlood, "", 0});
  CurlHttpClient client(1s, 60s);
  auto fetch = client.get(server.url(), 80);
  // The 5 s limit of wait_ready is what proves the early end, being far below the client's 60 s.
  ASSERT_TRUE(wait_ready(*fetch));
  EXPECT_FALSE(fetch->result().ok);
  // The wait is longer than the 10 s for which the server floods at most, so it covers the
  // server's slowest way out.
  ASSERT_TRUE(server.wait_for_connections_done(1, 15s));
}

TEST(CurlHttpClient, RefusedConnectionIsNoAnswer) {
  // A port bound but not listening refuses connections, and no one else can take it meanwhile.
  const int bound = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The bind asked for port 0, so the port to aim at has to be read back.
  ASSERT_EQ(getsockname(bound, reinterpret_cast<sockaddr*>(&address), &size), 0);
  CurlHttpClient client(1s, 5s);
  auto fetch =
      client.get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", 80);
  ASSERT_TRUE(wait_ready(*fetch));
  EXPECT_FALSE(fetch->result().ok);
  close(bound);
}

TEST(CurlHttpClient, SpeaksOnlyHttpAndHttps) {
  LoopbackServer server({LoopbackServer::Mode::Reply, http_reply("200 OK", "served"), 0});
  const std::string port = std::to_string(server.port());
  CurlHttpClient client(1s, 5s);
  // Apart from the file address, these all point at the running server, so a client that tried one
  // of them would leave a connection behind to be counted.
  for (const std::string& url : {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + port + "/",
                                "gopher://127.0.0.1:" + port + "/", "dict://127.0.0.1:" + port,
                                "telnet://127.0.0.1:" + port}) {
    auto fetch = client.get(url, 80);
    ASSERT_TRUE(wait_ready(*fetch)) << url;
    EXPECT_FALSE(fetch->result().ok) << url;
    EXPECT_TRUE(fetch->result().body.empty()) << url;
  }
  EXPECT_EQ(server.connections(), 0);
  // The same server over http answers.
  auto fetch = client.get(server.url(), 80);
  ASSERT_TRUE(wait_ready(*fetch));
  EXPECT_EQ(fetch->result().body, "served");
}

TEST(CurlHttpClient, HttpsToAPlainServerIsNoAnswer) {
  // The TLS handshake meets a plain HTTP answer: no answer, and never the plain body.
  LoopbackServer server({LoopbackServer::Mode::Reply, http_reply("200 OK", "plain"), 0});
  // The server replies only after a blank line. Unless the handshake bytes happen to hold one, it
  // gives up after 2 s and closes, still within the client's 5 s.
  CurlHttpClient client(1s, 5s);
  auto fetch = client.get("https://127.0.0.1:" + std::to_string(server.port()) + "/", 80);
  ASSERT_TRUE(wait_ready(*fetch));
  EXPECT_FALSE(fetch->result().ok);
  EXPECT_TRUE(fetch->result().body.empty());
}

TEST(CurlHttpClient, HttpGoesThroughTheProxyTheEnvironmentNames) {
  // The loopback server plays the proxy: a host that does not exist is reached through it.
  LoopbackServer proxy({LoopbackServer::Mode::Reply, http_reply("200 OK", "via proxy"), 0});
  // The variable holds for the whole process, so it is set just before the client is made and
  // removed as soon as the wait is over.
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
  CurlHttpClient client(1s, 5s);
  // Names under .invalid are reserved never to resolve, so only a request sent through the proxy
  // can be answered.
  auto fetch = client.get("http://souk-probe.invalid/page", 80);
  // The outcome is kept and asserted after unsetenv: a failing ASSERT here would return at once
  // and leave the proxy set for later tests.
  const bool ready = wait_ready(*fetch);
  unsetenv("http_proxy");
  ASSERT_TRUE(ready);
  EXPECT_TRUE(fetch->result().ok);
  EXPECT_EQ(fetch->result().body, "via proxy");
  EXPECT_EQ(proxy.requests(), 1);
}

// --- lifetimes ---

TEST(CurlHttpClient, DestroyingAFetchEndsItsTransfer) {
  LoopbackServer server({LoopbackServer::Mode::Hold, "", 0});
  CurlHttpClient client(1s, 60s);
  auto fetch = client.get(server.url(), 80);
  ASSERT_TRUE(server.wait_for_requests(1));
  // The client itself is still alive and its time-out is 60 s, so only the destruction of the
  // fetch can end the transfer this early.
  fetch.reset();
  // The server holds a connection for 5 s at most; the client must close it before that.
  ASSERT_TRUE(server.wait_for_connections_done(1, 10s));
  EXPECT_TRUE(server.client_closed());
}

TEST(CurlHttpClient, FetchOutlivesItsClient) {
  LoopbackServer server({LoopbackServer::Mode::Hold, "", 0});
  // Held by pointer so that it can be destroyed while the fetch, declared after it, is still in
  // use.
  auto client = std::make_unique<CurlHttpClient>(1s, 60s);
  auto fetch = client->get(server.url(), 80);
  ASSERT_TRUE(server.wait_for_requests(1));
  // The server is holding the request, so the fetch is pending when its client goes away.
  EXPECT_FALSE(fetch->ready());
  client.reset();
  // The client waited for its worker, which had been told to stop.
  EXPECT_TRUE(fetch->ready());
  EXPECT_FALSE(fetch->result().ok);
  ASSERT_TRUE(server.wait_for_connections_done(1, 10s));
  EXPECT_TRUE(server.client_closed());
}

TEST(CurlHttpClient, ManyFetchesInTurn) {
  LoopbackServer server({LoopbackServer::Mode::Reply, http_reply("200 OK", "again"), 0});
  CurlHttpClient client(1s, 5s);
  for (int i = 0; i < 20; ++i) {
    // Each fetch is destroyed at the end of its round, before the next one starts, so finished
    // fetches must leave the client usable.
    auto fetch = client.get(server.url(), 80);
    ASSERT_TRUE(wait_ready(*fetch)) << i;
    EXPECT_EQ(fetch->result().body, "again") << i;
  }
  // Exactly one request for each fetch: none was retried or left out.
  EXPECT_EQ(server.requests(), 20);
}

TEST(CurlHttpClient, TellsOfEachReadyFetchFromItsWorker) {
  LoopbackServer server({LoopbackServer::Mode::Reply, http_reply("200 OK", "told"), 0});
  CurlHttpClient client(1s, 5s);
  std::mutex mutex;
  std::condition_variable told;
  std::vector<std::thread::id> threads;
  client.set_on_ready([&] {
    // The callback runs on another thread than the test, so the list it fills is guarded by the
    // mutex.
    std::lock_guard lock(mutex);
    threads.push_back(std::this_thread::get_id());
    told.notify_all();
  });
  auto fetch = client.get(server.url(), 80);
  std::unique_lock lock(mutex);
  // The callback may have run before this wait begins; the list is then no longer empty and the
  // wait ends at once. While it waits, the mutex is free for the callback.
  ASSERT_TRUE(told.wait_for(lock, 5s, [&] { return !threads.empty(); }));
  // By the time it is told, the fetch is ready to be collected.
  EXPECT_TRUE(fetch->ready());
  EXPECT_EQ(fetch->result().body, "told");
  EXPECT_NE(threads.front(), std::this_thread::get_id());
}

}  // namespace
}  // namespace souk
