#include "backends/curl/plain_http.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "backends/curl/curl_http.h"

namespace souk {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMostHeaderBytes = 64 * 1024;
constexpr std::size_t kReadSize = 16 * 1024;
// A server may send a few interim (1xx) replies before the real one; more than this is a server
// that will never answer.
constexpr int kMostInterimReplies = 8;

// --- text helpers ---

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- the closing descriptor, whatever path the function takes ---

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Waits until `fd` is ready for `events`, the deadline passes or the transfer is cancelled.
// True only when `fd` is ready.
bool wait_for(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& cancelled,
              int wake_fd) {
  while (!cancelled.load()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
    const int n = poll(fds, wake_fd >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && fds[0].revents) return true;
  }
  return false;
}

// --- the name lookup, on a thread of its own: getaddrinfo cannot be interrupted, so a
// cancelled or timed-out transfer leaves it behind and the lookup ends on its own ---

struct Lookup {
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  addrinfo* result = nullptr;
  ~Lookup() {
    if (result) freeaddrinfo(result);
  }
};

addrinfo* numeric_address(const PlainUrl& url) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* out = nullptr;
  return getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &out) == 0 ? out : nullptr;
}

// The addresses of the URL's host, or null (not found, time-out, cancelled). The caller frees
// them with freeaddrinfo.
addrinfo* resolve(const PlainUrl& url, Clock::time_point deadline, const std::atomic<bool>& cancelled) {
  if (addrinfo* numeric = numeric_address(url)) return numeric;
  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host = url.host, port = url.port] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
      addrinfo* out = nullptr;
      if (getaddrinfo(host.c_str(), port.c_str(), &hints, &out) != 0) out = nullptr;
      std::lock_guard<std::mutex> lock(lookup->mutex);
      lookup->result = out;
      lookup->done = true;
      lookup->done_changed.notify_all();
    }).detach();
  } catch (const std::exception&) {
    return nullptr;
  }
  std::unique_lock<std::mutex> lock(lookup->mutex);
  // Woken by the lookup, or every 50 ms to look at the cancel flag.
  while (!lookup->done && !cancelled.load() && Clock::now() < deadline)
    lookup->done_changed.wait_for(lock, std::chrono::milliseconds(50));
  if (!lookup->done || cancelled.load()) return nullptr;
  addrinfo* out = lookup->result;
  lookup->result = nullptr;
  return out;
}

// A connected socket to one of `addresses`, or -1.
int connect_any(const addrinfo* addresses, Clock::time_point deadline,
                const std::atomic<bool>& cancelled, int wake_fd) {
  for (const addrinfo* a = addresses; a && !cancelled.load(); a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS && wait_for(fd, POLLOUT, deadline, cancelled, wake_fd)) {
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
    }
    close(fd);
  }
  return -1;
}

bool send_all(int fd, const std::string& bytes, Clock::time_point deadline,
              const std::atomic<bool>& cancelled, int wake_fd) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    if (!wait_for(fd, POLLOUT, deadline, cancelled, wake_fd)) return false;
  }
  return true;
}

// Appends what one read brings; 0 at the end of the stream, -1 on an error, time-out or cancel.
// The deadline and the cancel are looked at before every read, not only when the socket would
// block: a server that keeps sending (an endless run of interim replies, a trickle of header
// bytes) must not keep the worker past its time-out or hold up a quit.
long read_some(int fd, std::string& into, Clock::time_point deadline,
               const std::atomic<bool>& cancelled, int wake_fd) {
  char buffer[kReadSize];
  while (true) {
    if (cancelled.load() || Clock::now() >= deadline) return -1;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n >= 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return static_cast<long>(n);
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    if (!wait_for(fd, POLLIN, deadline, cancelled, wake_fd)) return -1;
  }
}

// --- the response ---

struct Head {
  int status = 0;
  bool chunked = false;
  std::optional<unsigned long long> length;
};

// The status line and the headers of one response, without the blank line; nothing for a
// response that is not HTTP or a header that cannot be read.
std::optional<Head> parse_head(std::string_view head) {
  const std::size_t line_end = head.find("\r\n");
  std::string_view status_line = head.substr(0, line_end);
  // "HTTP/1.1 200 OK": the version, a space, three digits, then a space or the end.
  if (status_line.size() < 12 || status_line.substr(0, 7) != "HTTP/1." || status_line[8] != ' ' ||
      !all_digits(status_line.substr(9, 3)) || (status_line.size() > 12 && status_line[12] != ' '))
    return std::nullopt;
  Head out;
  std::from_chars(status_line.data() + 9, status_line.data() + 12, out.status);
  std::string_view rest = line_end == std::string_view::npos ? std::string_view{} : head.substr(line_end + 2);
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (iequals(name, "Content-Length")) {
      unsigned long long n = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc{} || ptr != value.data() + value.size() || value.empty()) return std::nullopt;
      out.length = n;
    } else if (iequals(name, "Transfer-Encoding")) {
      const std::size_t last = value.rfind(',');
      out.chunked = iequals(trimmed(last == std::string_view::npos ? value : value.substr(last + 1)), "chunked");
    }
  }
  return out;
}

bool has_no_body(const Head& head) {
  return head.status == 204 || head.status == 304 || (!head.chunked && head.length && *head.length == 0);
}

enum class Chunk { Data, Incomplete, Bad };

// The data of the first chunk that `body` holds (as much of it as has arrived).
Chunk first_chunk(std::string_view body, std::string& data) {
  const std::size_t end = body.find("\r\n");
  if (end == std::string_view::npos) return body.size() > 1024 ? Chunk::Bad : Chunk::Incomplete;
  std::string_view size_text = body.substr(0, end);
  size_text = trimmed(size_text.substr(0, size_text.find(';')));
  unsigned long long size = 0;
  const auto [ptr, ec] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size, 16);
  if (ec != std::errc{} || ptr != size_text.data() + size_text.size() || size_text.empty()) return Chunk::Bad;
  const std::string_view after = body.substr(end + 2);
  if (size > 0 && after.empty()) return Chunk::Incomplete;
  data.assign(after.substr(0, static_cast<std::size_t>(std::min<unsigned long long>(size, after.size()))));
  return Chunk::Data;
}

}  // namespace

std::optional<PlainUrl> parse_plain_url(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size() || !iequals(url.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  rest = rest.substr(0, rest.find('#'));
  const std::size_t path_at = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, path_at);
  std::string target(path_at == std::string_view::npos ? "/" : rest.substr(path_at));
  if (target.front() == '?') target.insert(target.begin(), '/');
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  PlainUrl out;
  std::string_view port;
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    out.host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else {
    const std::size_t colon = authority.rfind(':');
    out.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    if (out.host.empty() || out.host.find(':') != std::string::npos) return std::nullopt;
  }
  if (!port.empty()) {
    unsigned n = 0;
    const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    if (ec != std::errc{} || ptr != port.data() + port.size() || n == 0 || n > 65535) return std::nullopt;
    out.port = std::to_string(n);
  } else {
    out.port = "80";
  }
  out.target = std::move(target);
  out.host_header = std::string(authority);
  return out;
}

HttpResult plain_get(const PlainRequest& request, const std::atomic<bool>& cancelled, int wake_fd) {
  const auto start = Clock::now();
  const auto connect_deadline = start + request.connect_timeout;
  const auto deadline = start + request.total_timeout;
  const auto first = std::min(connect_deadline, deadline);
  addrinfo* addresses = resolve(request.url, first, cancelled);
  if (!addresses) return {};
  const Socket socket_fd(connect_any(addresses, first, cancelled, wake_fd));
  freeaddrinfo(addresses);
  if (socket_fd.fd() < 0) return {};
  const int fd = socket_fd.fd();

  const std::string message = "GET " + request.url.target + " HTTP/1.1\r\nHost: " +
                              request.url.host_header +
                              "\r\nUser-Agent: souk\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  if (!send_all(fd, message, deadline, cancelled, wake_fd)) return {};

  // The head: every interim (1xx) response is passed over.
  std::string received;
  Head head;
  std::size_t body_at = 0;
  int interim_replies = 0;
  while (true) {
    const std::size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (received.size() > kMostHeaderBytes) return {};
      if (read_some(fd, received, deadline, cancelled, wake_fd) <= 0) return {};
      continue;
    }
    const std::optional<Head> parsed = parse_head(std::string_view(received).substr(0, end));
    if (!parsed) return {};
    if (parsed->status >= 100 && parsed->status < 200) {
      if (++interim_replies > kMostInterimReplies) return {};
      received.erase(0, end + 4);
      continue;
    }
    head = *parsed;
    body_at = end + 4;
    break;
  }
  const auto answer = [&](std::string_view body) {
    return HttpResult{true, head.status, first_utf8_chars(body, std::max(0, request.max_chars))};
  };
  if (has_no_body(head)) return answer({});

  // The body's first delivery: what came with the head, else the next read.
  received.erase(0, body_at);
  while (true) {
    if (head.chunked) {
      std::string data;
      const Chunk chunk = first_chunk(received, data);
      if (chunk == Chunk::Bad) return {};
      if (chunk == Chunk::Data) return answer(data);
    } else if (!received.empty()) {
      if (head.length && received.size() > *head.length) received.resize(static_cast<std::size_t>(*head.length));
      return answer(received);
    }
    const long n = read_some(fd, received, deadline, cancelled, wake_fd);
    if (n < 0) return {};
    if (n == 0) {
      // The stream ended before a body that was announced.
      if (head.chunked || (head.length && *head.length > 0)) return {};
      return answer({});
    }
  }
}

}  // namespace souk
