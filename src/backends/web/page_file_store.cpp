/*
 * Keeps a settings store in memory and mirrors it to one file that is rewritten whole for each
 * group of writes. Opening reads and checks the file, moves a damaged one aside, and takes over
 * the entries of an earlier store only where no file was present. Reads are answered from the map
 * in memory and never touch the file. Writes build a changed copy of the map, encode it, write it
 * beside the store file and rename it into place; the map in memory changes only after that has
 * succeeded. Submitted groups take the same path at once, so their outcome is known before the
 * ticket is returned.
 */
#include "backends/web/page_file_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "backends/common/aside_stamp.h"
#include "backends/common/utf8_prefix.h"
#include "backends/common/whole_number.h"
#include "base/file_text.h"

namespace souk::web {

namespace {

namespace fs = std::filesystem;

// The format's mark: its name and version, so that another file is never read as a store.
constexpr char kMark[8] = {'S', 'O', 'U', 'K', '-', 'K', 'V', '1'};
// These numbers are written into the file as each entry's first byte, so changing one makes
// existing files decode wrongly.
enum Kind : std::uint8_t { kInteger = 1, kText = 2 };

// Lowest byte first, whatever the machine's own order: 258 goes out as the bytes 2, 1, 0, 0.
void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The length goes first, so keys and texts may hold any byte, zero included, without a terminator
// or escaping.
void put_bytes(std::string& out, std::string_view bytes) {
  put_u32(out, static_cast<std::uint32_t>(bytes.size()));
  out.append(bytes);
}

// FNV-1a: enough to tell a file cut short or changed by accident from a whole one.
std::uint32_t checksum(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// Layout: mark, entry count, then for each entry its kind, key and value, and last the checksum. A
// store holding only the key "a" with an integer takes 8 + 4 + (1 + 4 + 1 + 4) + 4 = 26 bytes. A
// change here needs the same change in `decode`.
template <typename Values>
std::string encode(const Values& values) {
  std::string out(kMark, sizeof kMark);
  put_u32(out, static_cast<std::uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      out.push_back(static_cast<char>(kInteger));
      put_bytes(out, key);
      // A negative number is stored as its 32-bit pattern, -1 as four 0xff bytes; `decode` casts
      // it back.
      put_u32(out, static_cast<std::uint32_t>(*number));
    } else {
      out.push_back(static_cast<char>(kText));
      put_bytes(out, key);
      put_bytes(out, std::get<std::string>(value));
    }
  }
  // The checksum is computed before `put_u32` appends anything, so it covers the mark, the count
  // and the entries but not itself.
  put_u32(out, checksum(out));
  return out;
}

// Reads what `encode` wrote, every length checked against what is left.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool u32(std::uint32_t& v) {
    // `at_` never passes the end, so the subtraction cannot wrap round; comparing `at_ + n` with
    // the size instead could overflow where `size_t` has 32 bits.
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return true;
  }
  bool u8(std::uint8_t& v) {
    if (at_ >= bytes_.size()) return false;
    v = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool bytes(std::string& out) {
    std::uint32_t n = 0;
    // A length beyond what is left is refused before anything is allocated for it. The four length
    // bytes are consumed by then, so the reader is of no more use after a failure.
    if (!u32(n) || bytes_.size() - at_ < n) return false;
    out.assign(bytes_.substr(at_, n));
    at_ += n;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The entries of a whole store file, or why it is not one.
template <typename Values>
std::string decode(std::string_view file, Values& values) {
  // Mark, count and checksum take 16 bytes, the size of an empty store's file. Having checked that
  // here, the reads of the checksum and the count below cannot fail and their results are ignored.
  if (file.size() < sizeof kMark + 8 || file.compare(0, sizeof kMark, kMark, sizeof kMark) != 0)
    return "it does not begin as a store file";
  const std::string_view body = file.substr(0, file.size() - 4);
  Reader tail(file.substr(file.size() - 4));
  std::uint32_t told = 0;
  tail.u32(told);
  if (told != checksum(body)) return "its checksum does not match (cut short or changed)";
  Reader in(body.substr(sizeof kMark));
  std::uint32_t count = 0;
  in.u32(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t kind = 0;
    std::string key;
    if (!in.u8(kind) || !in.bytes(key)) return "entry " + std::to_string(i) + " is cut short";
    if (kind == kInteger) {
      std::uint32_t v = 0;
      if (!in.u32(v)) return "entry " + std::to_string(i) + " is cut short";
      // Should a key occur twice, the later entry wins.
      values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
    } else if (kind == kText) {
      std::string text;
      if (!in.bytes(text)) return "entry " + std::to_string(i) + " is cut short";
      values.insert_or_assign(std::move(key), std::move(text));
    } else {
      return "entry " + std::to_string(i) + " is of an unknown kind";
    }
  }
  // `in` starts after the mark, so the mark's size is taken off the body's before comparing. Bytes
  // left over mean that the count and the entries disagree.
  if (in.at() != body.size() - sizeof kMark) return "it holds more than its entries";
  return {};
}

// A free name beside `path` for a file set aside; empty when none is found.
std::string free_aside_name(const std::string& path) {
  const std::string base = path + ".damaged-" + aside_stamp();
  std::error_code ec;
  // `symlink_status` does not follow links, so a name held by a dangling link counts as taken too.
  if (!fs::exists(fs::symlink_status(base, ec))) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string candidate = base + "-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
  return {};
}

// Sorts the errno of a failed write into what callers can tell apart; an error not listed, such as
// EIO, becomes `Failed`.
StoreProblem problem_of(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return StoreProblem::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return StoreProblem::ReadOnly;
    default: return StoreProblem::Failed;
  }
}

}  // namespace

// Two kinds of failure are kept apart: a file that cannot be examined or read stays where it is
// and the open fails, while one that was read and found wrong, or is too large, is moved aside and
// the open goes on with no entries.
PageFileOpen PageFileStore::open(const std::string& dir, Log& log, const Entries* adopt) {
  PageFileOpen result;
  const std::string path = (fs::path(dir) / kFileName).string();
  // Moves `result` out, so each use must return at once. The store pointer is null whenever this
  // is called.
  const auto cannot_open = [&](const std::string& why) {
    result.error = "cannot open the settings store " + path + ": " + why;
    return std::move(result);
  };
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return cannot_open("cannot make " + dir + ": " + ec.message());
  // What a write cut off before its rename left behind.
  fs::remove(path + ".new", ec);

  Values values;
  const auto status = fs::status(path, ec);
  const bool present = fs::exists(status);
  if (present) {
    std::string reason;
    if (!fs::is_regular_file(status)) return cannot_open("it is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return cannot_open("cannot read its size: " + ec.message());
    if (size > kMostFileBytes) {
      reason = "it holds " + std::to_string(size) + " bytes, more than any store";
    } else {
      const std::optional<FileText> read = read_file_at_most(path, static_cast<std::size_t>(kMostFileBytes));
      if (!read || read->read_failed) return cannot_open("cannot read it");
      reason = decode(read->text, values);
    }
    // An empty reason means the file decoded whole.
    if (!reason.empty()) {
      // `decode` may have added entries before it met the bad one; none of them may reach the new
      // store.
      values.clear();
      const std::string aside = free_aside_name(path);
      if (aside.empty()) return cannot_open(reason + "; no free name to move it aside");
      fs::rename(path, aside, ec);
      if (ec) return cannot_open(reason + "; cannot move it aside: " + ec.message());
      log.warning("settings store " + path + " is not readable (" + reason +
                  "); moved it aside as " + aside + " and started an empty store");
      result.moved_aside = aside;
    }
  }
  result.store.reset(new PageFileStore(path, log, std::move(values)));
  // `present` stays true for a file that was moved aside, so earlier entries are not adopted in
  // place of a damaged store.
  if (!present && adopt && !adopt->empty()) {
    // The adopted entries are on disk before the store shows them; if the write fails, no store is
    // returned.
    Values adopted(adopt->begin(), adopt->end());
    if (!result.store->write_file(adopted)) {
      result.store.reset();
      return cannot_open("cannot write what the earlier store held");
    }
    result.store->values_ = std::move(adopted);
  }
  if (!result.moved_aside.empty()) result.store->moved_aside_ = result.moved_aside;
  return result;
}

PageFileStore::PageFileStore(std::string path, Log& log, Values values)
    : path_(std::move(path)), log_(log), values_(std::move(values)) {}

// A missing key gives the fallback silently; a text that is no whole number gives it with an error
// in the log. The stored text is left as it is.
std::int32_t PageFileStore::get_int(std::string_view key, std::int32_t fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
  const std::string& text = std::get<std::string>(it->second);
  if (const auto number = whole_number(text)) return *number;
  log_.error("damaged store value: \"" + std::string(key) + "\" holds the text " +
             quoted_prefix(text) + ", not a whole number");
  return fallback;
}

// An integer under the key is not turned into text: the fallback is returned, and nothing is
// logged.
std::string PageFileStore::get_text(std::string_view key, std::string_view fallback) {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(fallback);
}

std::optional<StoreValue> PageFileStore::find(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::int32_t> PageFileStore::read_ints(const std::vector<std::string>& keys,
                                                   std::int32_t fallback) {
  std::vector<std::int32_t> out;
  out.reserve(keys.size());
  for (const auto& key : keys) out.push_back(get_int(key, fallback));
  return out;
}

bool PageFileStore::set_int(std::string_view key, std::int32_t value) {
  return write_group({StoreWrite{std::string(key), value}});
}

bool PageFileStore::set_text(std::string_view key, std::string_view value) {
  return write_group({StoreWrite{std::string(key), std::string(value)}});
}

// All or nothing: the writes go into a copy, so a refused group leaves both the file and later
// reads as they were. When a group names a key twice, the last write wins. An empty group succeeds
// without touching the file.
bool PageFileStore::write_group(const std::vector<StoreWrite>& writes) {
  if (writes.empty()) return true;
  Values next = values_;
  for (const auto& w : writes) next.insert_or_assign(w.key, w.value);
  if (!write_file(next)) return false;
  values_ = std::move(next);
  return true;
}

// Leaves `values_` alone; the caller updates it on success. On failure `last_problem_` holds the
// reason, which `submit_group` relies on.
bool PageFileStore::write_file(const Values& values) {
  const std::string bytes = encode(values);
  const std::string fresh = path_ + ".new";
  const auto refuse = [&](const char* doing, int error) {
    last_problem_ = problem_of(error);
    log_.error("settings store " + path_ + ": " + doing + ": " + std::strerror(error) +
               "; write refused");
    std::error_code ignored;
    fs::remove(fresh, ignored);
    return false;
  };
  std::FILE* file = std::fopen(fresh.c_str(), "wb");
  if (!file) return refuse("cannot create its new copy", errno);
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const int write_error = errno;
  if (std::fclose(file) != 0 || !written) return refuse("cannot write its new copy", write_error);
  // The rename replaces the old file in one step, so the path names either the old store or the
  // new one, never a half-written file.
  if (std::rename(fresh.c_str(), path_.c_str()) != 0) return refuse("cannot replace it", errno);
  return true;
}

WriteTicket PageFileStore::submit_group(std::vector<StoreWrite> writes) {
  const WriteTicket ticket = ++last_ticket_;
  outcomes_[ticket] = write_group(writes) ? StoreProblem::None : last_problem_;
  return ticket;
}

// A ticket that was never given out reads as `Failed`, not as still pending.
std::optional<StoreProblem> PageFileStore::outcome(WriteTicket ticket) {
  auto it = outcomes_.find(ticket);
  return it == outcomes_.end() ? StoreProblem::Failed : it->second;
}

std::optional<std::string> PageFileStore::take_moved_aside() {
  std::optional<std::string> path = std::move(moved_aside_);
  // Moving from an optional leaves it engaged, so without this reset a second call would report a
  // path again.
  moved_aside_.reset();
  return path;
}

PageFileStore::Entries PageFileStore::entries() { return {values_.begin(), values_.end()}; }

}  // namespace souk::web
