// The settings store: the only data kept between runs (saved match, high score, the board and
// language choices). String keys; each value is a 32-bit integer or a text.
//
// Reads name a default, returned for a missing key. An integer read of a value stored as a text
// or a real number takes it when it is exactly a whole 32-bit number ("5000", 5000.0); any other
// value of the wrong type is logged as damaged and reads as the default.
//
// Writes of one group are applied all or none: a crash at any instant leaves the store as it was
// before the group or as it is after it. The game hands its groups over with `submit_group`,
// which never waits: a store that has to wait for its file (another program holds it) does so
// off the frame loop, and the frame loop polls `outcome` for the answer. Groups are applied in
// the order submitted, and reads see a submitted group's values until it is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace souk {

using StoreValue = std::variant<std::int32_t, std::string>;

struct StoreWrite {
  std::string key;
  StoreValue value;
};

// Why a write was not kept, in the words the player is told.
enum class StoreProblem {
  None,      // kept
  DiskFull,  // no room left on the disk
  Busy,      // another program held the file for too long
  ReadOnly,  // the file or its folder cannot be written
  Failed,    // anything else (a disk error, a damaged file)
};

// Names a submitted group; 0 is never a ticket.
using WriteTicket = std::uint64_t;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) = 0;
  virtual std::string get_text(std::string_view key, std::string_view fallback) = 0;
  // The stored value, or nothing for a missing key.
  virtual std::optional<StoreValue> find(std::string_view key) = 0;
  // Integer reads of every key, as `get_int` reads them, all from one state of the store (one
  // read transaction): a save committed meanwhile shows wholly or not at all.
  virtual std::vector<std::int32_t> read_ints(const std::vector<std::string>& keys,
                                              std::int32_t fallback) = 0;

  // Single writes, waiting for the answer. Return false when the store could not keep the value
  // (the store logs why, and `last_problem` says it). For set-up and tools, not the frame loop.
  virtual bool set_int(std::string_view key, std::int32_t value) = 0;
  virtual bool set_text(std::string_view key, std::string_view value) = 0;

  // Applies every write of the group together, in order, waiting for the answer. Returns false,
  // with nothing applied, when the group could not be kept.
  virtual bool write_group(const std::vector<StoreWrite>& writes) = 0;

  // Hands a group over and returns at once; an empty group is kept at once.
  virtual WriteTicket submit_group(std::vector<StoreWrite> writes) = 0;
  // As `submit_group`, for a group the game writes of its own accord as play goes on (not at
  // the person's word, nor on the way out): `why` names the occasion ("turn", "end") for whoever
  // watches the writes, so that such writes can be told apart from the others. The store keeps
  // it as any other group.
  virtual WriteTicket submit_group_because(std::vector<StoreWrite> writes, std::string_view why) {
    static_cast<void>(why);
    return submit_group(std::move(writes));
  }
  // Nothing while the group is on its way; then StoreProblem::None when it was kept, or why it
  // was not. An unknown ticket answers StoreProblem::Failed.
  virtual std::optional<StoreProblem> outcome(WriteTicket ticket) = 0;
  // Why the last write that failed was refused (None before any failure).
  virtual StoreProblem last_problem() const = 0;

  // Where an unreadable store file was moved aside when the store was opened, the first time it
  // is asked; nothing afterwards, and nothing when no file was moved.
  virtual std::optional<std::string> take_moved_aside() = 0;

  // Every key and value, sorted by key (for dumps and tests).
  virtual std::vector<std::pair<std::string, StoreValue>> entries() = 0;
};

}  // namespace souk
