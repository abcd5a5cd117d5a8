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

// The browser's copy, as the test says it went.
class FakePersistence : public Persistence {
 public:
  void persist() override { ++copies_started; }
  std::optional<std::string> failure() const override { return failed; }
  int copies_started = 0;
  std::optional<std::string> failed;
};

// Refuses every write, as a full or damaged page file would.
class RefusingStore : public MemoryStore {
 public:
  bool set_int(std::string_view, std::int32_t) override { return false; }
  bool set_text(std::string_view, std::string_view) override { return false; }
  bool write_group(const std::vector<StoreWrite>&) override { return false; }
};

struct WriteKind {
  const char* name;
  std::function<bool(SettingsStore&)> write;
  std::function<bool(SettingsStore&)> applied;
};

const std::vector<WriteKind> kWrites = {
    {"set_int", [](SettingsStore& s) { return s.set_int("HighScore", 120); },
     [](SettingsStore& s) { return s.get_int("HighScore", 0) == 120; }},
    {"set_text", [](SettingsStore& s) { return s.set_text("name", "سوق"); },
     [](SettingsStore& s) { return s.get_text("name", "") == "سوق"; }},
    {"write_group",
     [](SettingsStore& s) {
       return s.write_group({{"money[0]", std::int32_t{1500}}, {"is_saved", std::int32_t{1}}});
     },
     [](SettingsStore& s) {
       return s.get_int("money[0]", 0) == 1500 && s.get_int("is_saved", 0) == 1;
     }},
};

class PersistedStoreTest : public ::testing::Test {
 protected:
  FakePersistence persistence;
  CapturedLog log;
  PersistedStore store{std::make_unique<MemoryStore>(), persistence, log};
};

TEST_F(PersistedStoreTest, EveryKeptWriteStartsTheCopyAndReadsSeeIt) {
  for (const WriteKind& w : kWrites) {
    SCOPED_TRACE(w.name);
    const int before = persistence.copies_started;
    EXPECT_TRUE(w.write(store));
    EXPECT_EQ(persistence.copies_started, before + 1);
    EXPECT_TRUE(w.applied(store));
  }
  EXPECT_EQ(store.entries().size(), 4u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PersistedStoreTest, AfterAFailedCopyWritesAreRefusedUntilACopySucceeds) {
  ASSERT_TRUE(store.set_int("HighScore", 50));
  persistence.failed = "QuotaExceededError";
  for (const WriteKind& w : kWrites) {
    SCOPED_TRACE(w.name);
    const int before = persistence.copies_started;
    const std::size_t lines = log.lines().size();
    EXPECT_FALSE(w.write(store));
    EXPECT_FALSE(w.applied(store));  // nothing of a refused write is applied
    EXPECT_EQ(persistence.copies_started, before + 1);  // the copy is tried again
    ASSERT_EQ(log.lines().size(), lines + 1);
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_NE(log.lines().back().text.find("QuotaExceededError"), std::string::npos);
  }
  EXPECT_EQ(store.get_int("HighScore", 0), 50);

  persistence.failed.reset();
  for (const WriteKind& w : kWrites) {
    SCOPED_TRACE(w.name);
    EXPECT_TRUE(w.write(store));
    EXPECT_TRUE(w.applied(store));
  }
}

TEST(PersistedStoreRefusalTest, AWriteThePageFileRefusesStartsNoCopy) {
  FakePersistence persistence;
  CapturedLog log;
  PersistedStore store(std::make_unique<RefusingStore>(), persistence, log);
  for (const WriteKind& w : kWrites) {
    SCOPED_TRACE(w.name);
    EXPECT_FALSE(w.write(store));
  }
  EXPECT_EQ(persistence.copies_started, 0);
}

}  // namespace
}  // namespace souk::web
