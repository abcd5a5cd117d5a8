// The store decorator that reports every write the game makes.
#include "driver/tracing_store.h"

#include <gtest/gtest.h>

#include "backends/headless/headless.h"

namespace souk {
namespace {

// A store that refuses every write, as a full disk would.
class RefusingStore : public MemoryStore {
 public:
  // The three immediate writes are overridden to fail without touching the memory behind them;
  // reads and submitted groups stay as MemoryStore has them.
  bool set_int(std::string_view, std::int32_t) override { return false; }
  bool set_text(std::string_view, std::string_view) override { return false; }
  bool write_group(const std::vector<StoreWrite>&) override { return false; }
};

// Collects reports as short strings so that a test can compare kinds, order and occasions in one
// list.
struct Recorded {
  std::vector<std::string> writes;
  TracingStore::WriteObserver observer() {
    // The returned function captures this object by pointer, so the Recorded must stay alive and
    // in place while the store can still report.
    return [this](const std::string& key, const StoreValue& v, std::string_view why) {
      // An integer gives HighScore=1200, a text gives Language_Code="ARA" with quotes, and a write
      // with an occasion gives money0=40 (turn).
      writes.push_back(key + "=" +
                       (std::holds_alternative<std::int32_t>(v) ? std::to_string(std::get<std::int32_t>(v))
                                                                 : "\"" + std::get<std::string>(v) + "\"") +
                       (why.empty() ? "" : " (" + std::string(why) + ")"));
    };
  }
};

TEST(TracingStore, ReportsEachKeptWriteAndPassesEverythingThrough) {
  MemoryStore inner;
  TracingStore store(inner);
  Recorded seen;
  store.on_write = seen.observer();

  EXPECT_TRUE(store.set_int("HighScore", 1200));
  EXPECT_TRUE(store.set_text("Language_Code", "ARA"));
  // A group is reported as one entry for each write in it, in the group's order, not as a single
  // report.
  EXPECT_TRUE(store.write_group({{"is_saved", std::int32_t{1}}, {"Oil", std::int32_t{7}}}));

  EXPECT_EQ(seen.writes,
            (std::vector<std::string>{"HighScore=1200", "Language_Code=\"ARA\"", "is_saved=1", "Oil=7"}));
  // Read from the inner store to show that the decorator passed the write on and did not keep it
  // to itself.
  EXPECT_EQ(inner.get_int("Oil", 0), 7);
  EXPECT_EQ(store.get_text("Language_Code", "eng"), "ARA");
  EXPECT_EQ(store.entries(), inner.entries());
}

TEST(TracingStore, WritesTheInnerStoreRefusedAreNotReported) {
  RefusingStore inner;
  TracingStore store(inner);
  Recorded seen;
  store.on_write = seen.observer();
  // The refusal also has to reach the caller: the decorator returns the inner store's answer as
  // well as staying silent.
  EXPECT_FALSE(store.set_int("HighScore", 1));
  EXPECT_FALSE(store.set_text("Language_Code", "ARA"));
  EXPECT_FALSE(store.write_group({{"is_saved", std::int32_t{1}}}));
  EXPECT_TRUE(seen.writes.empty());
}

// A group the inner store answers later is reported when its answer is collected, once; one
// it refuses is never reported.
TEST(TracingStore, SubmittedGroupsAreReportedWhenKept) {
  MemoryStore inner;
  TracingStore store(inner);
  Recorded seen;
  store.on_write = seen.observer();

  // The inner store is not holding groups yet, so it answers during the call and the report is
  // made before any outcome is asked for.
  const WriteTicket at_once = store.submit_group({{"Oil", std::int32_t{3}}});
  EXPECT_EQ(seen.writes, std::vector<std::string>{"Oil=3"});
  // Asking for the outcome of a group already reported must not report it again; the size check
  // below catches that.
  EXPECT_EQ(store.outcome(at_once), StoreProblem::None);
  EXPECT_EQ(seen.writes.size(), 1u);

  inner.hold_groups(true);
  const WriteTicket later = store.submit_group({{"is_saved", std::int32_t{1}}});
  // An empty outcome means not answered yet, which differs from StoreProblem::None, meaning kept.
  EXPECT_EQ(store.outcome(later), std::nullopt);
  EXPECT_EQ(seen.writes.size(), 1u);
  // Releasing the group reports nothing by itself; the report comes with the first outcome call
  // that finds an answer, and the second call only repeats that answer.
  inner.hold_groups(false);
  EXPECT_EQ(store.outcome(later), StoreProblem::None);
  EXPECT_EQ(store.outcome(later), StoreProblem::None);
  EXPECT_EQ(seen.writes, (std::vector<std::string>{"Oil=3", "is_saved=1"}));

  inner.refuse_writes(StoreProblem::DiskFull);
  // Held as well as refused, so the refusal arrives through outcome and not during the submit.
  inner.hold_groups(true);
  const WriteTicket refused = store.submit_group({{"HighScore", std::int32_t{9}}});
  inner.hold_groups(false);
  EXPECT_EQ(store.outcome(refused), StoreProblem::DiskFull);
  EXPECT_EQ(store.last_problem(), StoreProblem::DiskFull);
  EXPECT_EQ(seen.writes.size(), 2u);
}

// A group written as play goes on carries its occasion to the report, at once or when its answer
// is collected; every other write carries none.
TEST(TracingStore, GroupsWrittenAsPlayGoesOnAreReportedWithTheirOccasion) {
  MemoryStore inner;
  TracingStore store(inner);
  Recorded seen;
  store.on_write = seen.observer();

  store.submit_group_because({{"money0", std::int32_t{40}}, {"is_saved", std::int32_t{1}}}, "turn");
  store.submit_group({{"Oil", std::int32_t{3}}});
  inner.hold_groups(true);
  // The answer comes after this call has returned, so the decorator has to keep the occasion and
  // the writes with the ticket until the outcome is collected.
  const WriteTicket later = store.submit_group_because({{"is_saved", std::int32_t{0}}}, "end");
  inner.hold_groups(false);
  EXPECT_EQ(store.outcome(later), StoreProblem::None);

  EXPECT_EQ(seen.writes, (std::vector<std::string>{"money0=40 (turn)", "is_saved=1 (turn)", "Oil=3",
                                                   "is_saved=0 (end)"}));
  // The later group overwrote the 1 stored by the first, so the writes landed in the order they
  // were submitted.
  EXPECT_EQ(inner.get_int("is_saved", -1), 0);
}

}  // namespace
}  // namespace souk
