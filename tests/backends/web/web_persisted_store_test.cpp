#include "backends/web/persisted_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"

namespace souk::web {
namespace {

// The browser's copies, finished when the test says and as it says.
class FakePersistence : public Persistence {
 public:
  std::uint64_t persist() override { return ++asked; }
  std::optional<bool> persisted(std::uint64_t n) const override {
    if (kept >= n) return true;
    if (failed_up_to >= n) return false;
    return std::nullopt;
  }
  std::optional<std::string> failure() const override { return failed; }

  // Every copy asked for so far ends, kept or failed with `why`.
  void finish(std::optional<std::string> why = std::nullopt) {
    failed = why;
    (why ? failed_up_to : kept) = asked;
  }

  std::uint64_t asked = 0, kept = 0, failed_up_to = 0;
  std::optional<std::string> failed;
};

// Refuses every write, as a full page file would.
class RefusingStore : public MemoryStore {
 public:
  bool write_group(const std::vector<StoreWrite>&) override { return false; }
  WriteTicket submit_group(std::vector<StoreWrite>) override { return 7; }
  std::optional<StoreProblem> outcome(WriteTicket) override { return StoreProblem::DiskFull; }
  StoreProblem last_problem() const override { return StoreProblem::DiskFull; }
};

const std::vector<StoreWrite> kSave = {{"money[0]", std::int32_t{1500}},
                                       {"is_saved", std::int32_t{1}}};

class PersistedStoreTest : public ::testing::Test {
 protected:
  FakePersistence copies;
  CapturedLog log;
  PersistedStore store{std::make_unique<MemoryStore>(), copies, log};
};

TEST_F(PersistedStoreTest, AGroupIsKeptOnlyOnceTheCopyHoldingItIsWritten) {
  const WriteTicket ticket = store.submit_group(kSave);
  EXPECT_EQ(copies.asked, 1u);  // the copy starts as soon as the page's file has the group
  EXPECT_EQ(store.get_int("money[0]", 0), 1500);
  EXPECT_EQ(store.outcome(ticket), std::nullopt);
  EXPECT_EQ(store.outcome(ticket), std::nullopt);
  copies.finish();
  EXPECT_EQ(store.outcome(ticket), StoreProblem::None);
  EXPECT_EQ(store.last_problem(), StoreProblem::None);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PersistedStoreTest, AFailedCopyRefusesItsGroupsInWordsThePlayerIsToldAndLaterWrites) {
  struct Case {
    const char* why;
    StoreProblem told;
  };
  for (const Case& c : {Case{"QuotaExceededError: the quota has been exceeded", StoreProblem::DiskFull},
                        Case{"InvalidStateError: the database is closed", StoreProblem::Failed}}) {
    SCOPED_TRACE(c.why);
    FakePersistence copies;
    CapturedLog log;
    PersistedStore store(std::make_unique<MemoryStore>(), copies, log);
    const WriteTicket first = store.submit_group(kSave);
    const WriteTicket second = store.submit_group({{"HighScore", std::int32_t{90}}});
    copies.finish(std::string(c.why));
    EXPECT_EQ(store.outcome(first), c.told);
    EXPECT_EQ(store.outcome(second), c.told);
    EXPECT_EQ(store.last_problem(), c.told);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_NE(log.lines().back().text.find(c.why), std::string::npos);

    // While the copy fails, a synchronous write is refused at once, applies nothing, and tries
    // the copy again; a group waits for its own copy.
    const std::uint64_t asked = copies.asked;
    EXPECT_FALSE(store.set_int("lang", 1));
    EXPECT_EQ(store.find("lang"), std::nullopt);
    EXPECT_EQ(copies.asked, asked + 1);
    const WriteTicket third = store.submit_group({{"Oil", std::int32_t{3}}});
    EXPECT_EQ(store.outcome(third), std::nullopt);
    copies.finish(std::string(c.why));
    EXPECT_EQ(store.outcome(third), c.told);

    // Once the browser takes a copy again, the group tried again is kept, with everything the
    // page's file has, and synchronous writes go through again.
    const WriteTicket again = store.submit_group(kSave);
    EXPECT_EQ(store.outcome(again), std::nullopt);
    copies.finish();
    EXPECT_EQ(store.outcome(again), StoreProblem::None);
    EXPECT_TRUE(store.set_int("lang", 1));
    EXPECT_EQ(store.get_int("Oil", 0), 3);
  }
}

TEST_F(PersistedStoreTest, AGroupIsUnansweredUntilItsCopyEndsEitherWay) {
  EXPECT_FALSE(store.unanswered());
  const std::optional<std::string> endings[] = {std::nullopt, "QuotaExceededError"};
  for (const std::optional<std::string>& why : endings) {
    SCOPED_TRACE(why.value_or("kept"));
    store.submit_group(kSave);  // nobody asks for its outcome: the page asks on its behalf
    EXPECT_TRUE(store.unanswered());
    copies.finish(why);
    EXPECT_FALSE(store.unanswered());
  }
}

TEST_F(PersistedStoreTest, AGroupThePageFileRefusesIsToldAsItsFileToldItAndStartsNoCopy) {
  FakePersistence copies;
  CapturedLog log;
  PersistedStore refusing(std::make_unique<RefusingStore>(), copies, log);
  const WriteTicket ticket = refusing.submit_group(kSave);
  EXPECT_EQ(refusing.outcome(ticket), StoreProblem::DiskFull);
  EXPECT_FALSE(refusing.write_group(kSave));
  EXPECT_EQ(refusing.last_problem(), StoreProblem::DiskFull);
  EXPECT_EQ(copies.asked, 0u);
}

TEST_F(PersistedStoreTest, AnUnknownTicketAnswersFailed) {
  EXPECT_EQ(store.outcome(12345), StoreProblem::Failed);
}

}  // namespace
}  // namespace souk::web
