// What every settings store promises the game (platform/settings_store.h), asked of each of them
// with the same cases: the in-memory store, the on-disk store with and without its writer
// thread, the browser page's file store alone and under the page's persisted copy, and the
// driver's tracing store over the in-memory and the on-disk ones. A case a store cannot be put through is skipped for it, with
// the reason.
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/sqlite/sqlite_store.h"
#include "backends/web/page_file_store.h"
#include "backends/web/persisted_store.h"
#include "driver/tracing_store.h"

namespace souk {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, StoreValue>>;

// Longer than any store here takes to answer a group it is free to write.
constexpr auto kGenerousBound = std::chrono::seconds(60);

// What a case puts the store through. An on-disk store meets both as another program holding
// its file, and how long it was opened to wait for the file decides which of the two it is, so
// the case says which before the store is opened.
enum class Trouble { None, HeldGroups, RefusedWrites };

// A store under test, with the means to put it in trouble.
class Subject {
 public:
  virtual ~Subject() = default;
  virtual SettingsStore& store() = 0;
  virtual CapturedLog& log() = 0;

  // Why this store never has a group on its way; nothing when it can hold groups.
  virtual std::optional<std::string> cannot_hold() const { return std::nullopt; }
  // Groups submitted from now on stay on their way until `release_groups`.
  virtual void hold_groups() = 0;
  virtual void release_groups() = 0;

  // Writes from now on are refused until `accept_writes`; returns the problem they are told.
  virtual StoreProblem refuse_writes() = 0;
  virtual void accept_writes() = 0;
};

class MemorySubject : public Subject {
 public:
  MemorySubject() { store_.log = &log_; }
  SettingsStore& store() override { return store_; }
  CapturedLog& log() override { return log_; }
  void hold_groups() override { store_.hold_groups(true); }
  void release_groups() override { store_.hold_groups(false); }
  StoreProblem refuse_writes() override {
    store_.refuse_writes(StoreProblem::DiskFull);
    return StoreProblem::DiskFull;
  }
  void accept_writes() override { store_.refuse_writes(StoreProblem::None); }

 private:
  CapturedLog log_;
  MemoryStore store_;
};

// Another connection in a write transaction on the store's file, as another program saving to
// it would be: the store's writes wait for it while it lasts.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path + " to hold it: " + sqlite3_errmsg(db_));
    // The store's writer may be in the middle of a group: wait for it to finish.
    sqlite3_busy_timeout(db_, static_cast<int>(
                                  std::chrono::milliseconds(kGenerousBound).count()));
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot hold " + path + ": " + sqlite3_errmsg(db_));
  }
  ~HeldFile() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// The on-disk store in a data directory of its own, made trouble for by holding its file.
class DiskSubject : public Subject {
 public:
  DiskSubject(bool writer_thread, Trouble trouble) : writer_thread_(writer_thread) {
    std::string pattern = (fs::temp_directory_path() / "souk-contract-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data directory");
    dir_ = pattern;
    SqliteStore::Options options;
    options.writer_thread = writer_thread;
    // Held groups must still be on their way whenever the case looks; refused ones should not
    // keep the case waiting. Without the thread every write waits on the caller's thread.
    options.write_wait = trouble == Trouble::HeldGroups && writer_thread
                             ? std::chrono::milliseconds(kGenerousBound)
                             : std::chrono::milliseconds(100);
    SqliteOpenResult opened = SqliteStore::open(dir_.string(), log_, options);
    if (!opened.store) throw std::runtime_error("cannot open the store: " + opened.error);
    store_ = std::move(opened.store);
  }
  ~DiskSubject() override {
    held_.reset();  // first, or the store's last groups would wait for the file
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  SettingsStore& store() override { return *store_; }
  CapturedLog& log() override { return log_; }
  std::optional<std::string> cannot_hold() const override {
    if (writer_thread_) return std::nullopt;
    return "without its writer thread the store writes each group as it is submitted";
  }
  void hold_groups() override { hold(); }
  void release_groups() override { held_.reset(); }
  StoreProblem refuse_writes() override {
    hold();
    return StoreProblem::Busy;
  }
  void accept_writes() override { held_.reset(); }

  // The store itself, for a wrapper's subject.
  std::unique_ptr<SqliteStore> take_store() { return std::move(store_); }

 private:
  void hold() { held_ = std::make_unique<HeldFile>((dir_ / SqliteStore::kFileName).string()); }

  bool writer_thread_;
  fs::path dir_;
  CapturedLog log_;
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<HeldFile> held_;
};

// The browser page's file store in a data directory of its own. It writes each group as it is
// submitted; its writes are refused while a plain file stands where its directory was, which
// refuses them whoever runs the test.
class PageFileSubject : public Subject {
 public:
  PageFileSubject() {
    std::string pattern = (fs::temp_directory_path() / "souk-contract-page-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data directory");
    dir_ = pattern;
    web::PageFileOpen opened = web::PageFileStore::open(dir_.string(), log_);
    if (!opened.store) throw std::runtime_error("cannot open the store: " + opened.error);
    store_ = std::move(opened.store);
  }
  ~PageFileSubject() override {
    store_.reset();
    accept_writes();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  SettingsStore& store() override { return *store_; }
  CapturedLog& log() override { return log_; }
  std::optional<std::string> cannot_hold() const override {
    return "the page's file store writes each group as it is submitted";
  }
  void hold_groups() override {}
  void release_groups() override {}
  StoreProblem refuse_writes() override {
    fs::rename(dir_, away());
    std::ofstream(dir_) << "not a directory";
    return StoreProblem::Failed;
  }
  void accept_writes() override {
    std::error_code ec;
    if (!fs::exists(away(), ec)) return;
    fs::remove(dir_, ec);
    fs::rename(away(), dir_);
  }

  std::unique_ptr<web::PageFileStore> take_store() { return std::move(store_); }

 private:
  fs::path away() const { return dir_.string() + ".away"; }

  fs::path dir_;
  CapturedLog log_;
  std::unique_ptr<web::PageFileStore> store_;
};

// The browser's copies: each finished as soon as it is asked for, unless the case holds them.
class ObedientPersistence : public web::Persistence {
 public:
  std::uint64_t persist() override {
    ++asked_;
    if (!holding_) finished_ = asked_;
    return asked_;
  }
  std::optional<bool> persisted(std::uint64_t n) const override {
    if (n <= finished_) return true;
    return std::nullopt;
  }
  std::optional<std::string> failure() const override { return std::nullopt; }

  void hold(bool on) {
    holding_ = on;
    if (!on) finished_ = asked_;
  }

 private:
  std::uint64_t asked_ = 0, finished_ = 0;
  bool holding_ = false;
};

// The browser's store as the page makes it: over the page's file store. Its groups are on their
// way while their copy is; it refuses what its page file refuses.
class PersistedSubject : public Subject {
 public:
  PersistedSubject() : store_(file_.take_store(), copies_, file_.log()) {}

  SettingsStore& store() override { return store_; }
  CapturedLog& log() override { return file_.log(); }
  void hold_groups() override { copies_.hold(true); }
  void release_groups() override { copies_.hold(false); }
  StoreProblem refuse_writes() override { return file_.refuse_writes(); }
  void accept_writes() override { file_.accept_writes(); }

 private:
  PageFileSubject file_;  // its data directory outlives the store
  ObedientPersistence copies_;
  web::PersistedStore store_;
};

// The driver's store over another subject's store, put in trouble through it.
class TracingSubject : public Subject {
 public:
  explicit TracingSubject(std::unique_ptr<Subject> inner)
      : inner_(std::move(inner)), store_(inner_->store()) {}

  SettingsStore& store() override { return store_; }
  CapturedLog& log() override { return inner_->log(); }
  std::optional<std::string> cannot_hold() const override { return inner_->cannot_hold(); }
  void hold_groups() override { inner_->hold_groups(); }
  void release_groups() override { inner_->release_groups(); }
  StoreProblem refuse_writes() override { return inner_->refuse_writes(); }
  void accept_writes() override { inner_->accept_writes(); }

 private:
  std::unique_ptr<Subject> inner_;
  TracingStore store_;
};

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<Subject>(Trouble)> make;
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

const StoreKind kStores[] = {
    {"Memory", [](Trouble) { return std::make_unique<MemorySubject>(); }},
    {"Sqlite", [](Trouble t) { return std::make_unique<DiskSubject>(true, t); }},
    {"SqliteWithoutWriterThread",
     [](Trouble t) { return std::make_unique<DiskSubject>(false, t); }},
    {"PageFile", [](Trouble) { return std::make_unique<PageFileSubject>(); }},
    {"Persisted", [](Trouble) { return std::make_unique<PersistedSubject>(); }},
    {"TracingOverMemory",
     [](Trouble) { return std::make_unique<TracingSubject>(std::make_unique<MemorySubject>()); }},
    {"TracingOverSqlite",
     [](Trouble t) {
       return std::make_unique<TracingSubject>(std::make_unique<DiskSubject>(true, t));
     }},
};

class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  SettingsStore& open(Trouble trouble = Trouble::None) {
    subject_ = GetParam().make(trouble);
    return subject_->store();
  }
  Subject& subject() { return *subject_; }
  SettingsStore& store() { return subject_->store(); }

  // The group's answer, polled as the frame loop polls it.
  StoreProblem answer(WriteTicket ticket) {
    const auto give_up = std::chrono::steady_clock::now() + kGenerousBound;
    while (std::chrono::steady_clock::now() < give_up) {
      if (const std::optional<StoreProblem> told = store().outcome(ticket)) return *told;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "group " << ticket << " was never answered";
    return StoreProblem::None;
  }

  // Error lines written since `from` lines.
  std::vector<std::string> errors_since(std::size_t from) {
    std::vector<std::string> out;
    const auto& lines = subject_->log().lines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].level == LogLevel::Error) out.push_back(lines[i].text);
    return out;
  }

 private:
  std::unique_ptr<Subject> subject_;
};

const std::vector<StoreWrite> kFirstSave = {{"HighScore", std::int32_t{100}},
                                            {"Language_Code", std::string("eng")}};
const Entries kAfterFirstSave = {{"HighScore", std::int32_t{100}},
                                 {"Language_Code", std::string("eng")}};

// --- reads ---

TEST_P(SettingsStoreContract, MissingKeysReadAsTheDefaultWithoutAWord) {
  open();
  ASSERT_TRUE(store().set_int("HighScore", 900));
  EXPECT_EQ(store().get_int("Oil", 42), 42);
  EXPECT_EQ(store().get_int("Oil", -1), -1);
  EXPECT_EQ(store().get_text("Language_Code", "eng"), "eng");
  EXPECT_EQ(store().get_text("Language_Code", ""), "");
  EXPECT_EQ(store().find("Oil"), std::nullopt);
  EXPECT_EQ(store().read_ints({"HighScore", "Oil", "Gold"}, 7),
            (std::vector<std::int32_t>{900, 7, 7}));
  EXPECT_EQ(store().entries(), (Entries{{"HighScore", std::int32_t{900}}}));
  EXPECT_TRUE(subject().log().lines().empty()) << "a key never written is no damage";
}

TEST_P(SettingsStoreContract, AnIntegerReadTakesAWholeNumberTextAndLogsAnyOtherText) {
  constexpr std::int32_t kDefault = 42;
  const struct {
    const char* text;
    std::optional<std::int32_t> number;  // nothing: the text is damage
  } cases[] = {
      {"5000", 5000},
      {"-7", -7},
      {"0", 0},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"five thousand", std::nullopt},
      {"", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"+5", std::nullopt},
      {"2.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-", std::nullopt},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the text \"") + c.text + "\"");
    ASSERT_TRUE(store().set_text("Oil", c.text));
    const std::size_t before = subject().log().lines().size();
    EXPECT_EQ(store().get_int("Oil", kDefault), c.number.value_or(kDefault));
    const std::vector<std::string> errors = errors_since(before);
    if (c.number) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("Oil"), std::string::npos) << errors[0];
    }
    EXPECT_EQ(store().read_ints({"Oil"}, kDefault),
              std::vector<std::int32_t>{c.number.value_or(kDefault)});
    // Read as a number or not, the value stays the text it was written as.
    EXPECT_EQ(store().get_text("Oil", "none"), c.text);
    EXPECT_EQ(store().find("Oil"), StoreValue{std::string(c.text)});
  }
}

TEST_P(SettingsStoreContract, ATextReadOfANumberReadsTheDefault) {
  open();
  ASSERT_TRUE(store().set_int("HighScore", 5000));
  EXPECT_EQ(store().get_text("HighScore", "none"), "none");
  EXPECT_EQ(store().find("HighScore"), StoreValue{std::int32_t{5000}});
  EXPECT_EQ(store().get_int("HighScore", 0), 5000);
}

// --- groups that are kept ---

TEST_P(SettingsStoreContract, AKeptGroupIsAppliedWholeAndInItsOwnOrder) {
  open();
  ASSERT_TRUE(store().write_group(kFirstSave));
  const WriteTicket ticket = store().submit_group({{"Oil", std::int32_t{1}},
                                                   {"HighScore", std::string("lots")},
                                                   {"Oil", std::int32_t{2}},
                                                   {"is_saved", std::int32_t{1}}});
  ASSERT_NE(ticket, 0u);
  EXPECT_EQ(answer(ticket), StoreProblem::None);
  EXPECT_EQ(store().entries(), (Entries{{"HighScore", std::string("lots")},
                                        {"Language_Code", std::string("eng")},
                                        {"Oil", std::int32_t{2}},
                                        {"is_saved", std::int32_t{1}}}));
  EXPECT_EQ(store().last_problem(), StoreProblem::None);
}

TEST_P(SettingsStoreContract, AnEmptyGroupIsKeptAtOnce) {
  open();
  const WriteTicket ticket = store().submit_group({});
  EXPECT_NE(ticket, 0u);
  EXPECT_EQ(store().outcome(ticket), StoreProblem::None);  // asked once, with no waiting
  EXPECT_TRUE(store().write_group({}));
  EXPECT_TRUE(store().entries().empty());
  EXPECT_EQ(store().last_problem(), StoreProblem::None);
}

TEST_P(SettingsStoreContract, AnEmptyGroupIsKeptAtOnceBehindGroupsOnTheirWay) {
  open(Trouble::HeldGroups);
  if (const auto why = subject().cannot_hold()) GTEST_SKIP() << *why;
  subject().hold_groups();
  const WriteTicket held = store().submit_group(kFirstSave);
  const WriteTicket empty = store().submit_group({});
  EXPECT_NE(empty, held);
  EXPECT_EQ(store().outcome(empty), StoreProblem::None);
  EXPECT_EQ(store().outcome(held), std::nullopt);
  subject().release_groups();
  EXPECT_EQ(answer(held), StoreProblem::None);
}

TEST_P(SettingsStoreContract, AnEmptyGroupIsKeptAtOnceWhileWritesAreRefused) {
  open(Trouble::RefusedWrites);
  subject().refuse_writes();
  const WriteTicket ticket = store().submit_group({});
  EXPECT_EQ(store().outcome(ticket), StoreProblem::None);
  EXPECT_EQ(store().last_problem(), StoreProblem::None);
}

TEST_P(SettingsStoreContract, AnUnknownTicketIsAnsweredFailedAndRefusesNothing) {
  open();
  const WriteTicket ticket = store().submit_group(kFirstSave);
  ASSERT_EQ(answer(ticket), StoreProblem::None);
  for (const WriteTicket unknown : {WriteTicket{0}, ticket + 1, ticket + 1000,
                                    std::numeric_limits<WriteTicket>::max()}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(store().outcome(unknown), StoreProblem::Failed);
  }
  EXPECT_EQ(store().outcome(ticket), StoreProblem::None) << "an answer, once given, stays";
  EXPECT_EQ(store().last_problem(), StoreProblem::None);
  EXPECT_EQ(store().entries(), kAfterFirstSave);
}

// --- groups on their way ---

TEST_P(SettingsStoreContract, ReadsSeeAGroupOnItsWay) {
  open(Trouble::HeldGroups);
  if (const auto why = subject().cannot_hold()) GTEST_SKIP() << *why;
  ASSERT_TRUE(store().write_group(kFirstSave));
  subject().hold_groups();
  const WriteTicket ticket = store().submit_group({{"HighScore", std::int32_t{250}},
                                                   {"Language_Code", std::string("ara")},
                                                   {"is_saved", std::int32_t{1}}});
  EXPECT_EQ(store().outcome(ticket), std::nullopt);
  const auto expect_the_group = [&] {
    EXPECT_EQ(store().get_int("HighScore", 0), 250);
    EXPECT_EQ(store().get_text("Language_Code", ""), "ara");
    EXPECT_EQ(store().find("is_saved"), StoreValue{std::int32_t{1}});
    EXPECT_EQ(store().read_ints({"HighScore", "is_saved", "Oil"}, -1),
              (std::vector<std::int32_t>{250, 1, -1}));
  };
  expect_the_group();
  EXPECT_EQ(store().outcome(ticket), std::nullopt) << "reading it did not settle it";
  subject().release_groups();
  EXPECT_EQ(answer(ticket), StoreProblem::None);
  expect_the_group();
}

TEST_P(SettingsStoreContract, GroupsOnTheirWayAreAppliedInTheOrderSubmitted) {
  open(Trouble::HeldGroups);
  if (const auto why = subject().cannot_hold()) GTEST_SKIP() << *why;
  subject().hold_groups();
  const WriteTicket first = store().submit_group({{"Oil", std::int32_t{1}},
                                                  {"Gold", std::int32_t{1}}});
  const WriteTicket second = store().submit_group({{"Oil", std::string("two")}});
  const WriteTicket third = store().submit_group({{"Oil", std::int32_t{3}},
                                                  {"Silk", std::int32_t{3}}});
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(store().get_int("Oil", 0), 3) << "the newest group on its way is read";
  EXPECT_EQ(store().get_int("Gold", 0), 1);
  subject().release_groups();
  // Answered in any order of asking.
  EXPECT_EQ(answer(third), StoreProblem::None);
  EXPECT_EQ(answer(first), StoreProblem::None);
  EXPECT_EQ(answer(second), StoreProblem::None);
  EXPECT_EQ(store().entries(), (Entries{{"Gold", std::int32_t{1}},
                                        {"Oil", std::int32_t{3}},
                                        {"Silk", std::int32_t{3}}}));
}

TEST_P(SettingsStoreContract, EachReadSeesTheLastGroupSubmittedAndAWaitedWriteComesAfterThem) {
  open();
  std::vector<WriteTicket> tickets;
  for (std::int32_t turn = 1; turn <= 20; ++turn) {
    tickets.push_back(store().submit_group({{"Oil", turn}, {"turn", std::to_string(turn)}}));
    EXPECT_EQ(store().get_int("Oil", 0), turn);
    EXPECT_EQ(store().get_int("turn", 0), turn);
  }
  ASSERT_TRUE(store().write_group({{"Oil", std::int32_t{100}}}));
  EXPECT_EQ(store().get_int("Oil", 0), 100);
  for (const WriteTicket ticket : tickets) EXPECT_EQ(answer(ticket), StoreProblem::None);
  EXPECT_EQ(store().entries(),
            (Entries{{"Oil", std::int32_t{100}}, {"turn", std::string("20")}}));
}

// --- writes that are refused ---

TEST_P(SettingsStoreContract, ARefusedGroupAppliesNothing) {
  open(Trouble::RefusedWrites);
  ASSERT_TRUE(store().write_group(kFirstSave));
  subject().refuse_writes();
  const std::vector<StoreWrite> refused = {{"HighScore", std::int32_t{900}},
                                           {"Language_Code", std::string("ara")},
                                           {"is_saved", std::int32_t{1}}};
  const auto expect_nothing_applied = [&] {
    EXPECT_EQ(store().get_int("HighScore", 0), 100);
    EXPECT_EQ(store().get_text("Language_Code", ""), "eng");
    EXPECT_EQ(store().find("is_saved"), std::nullopt);
    EXPECT_EQ(store().read_ints({"HighScore", "is_saved"}, -1),
              (std::vector<std::int32_t>{100, -1}));
    EXPECT_EQ(store().entries(), kAfterFirstSave);
  };
  const WriteTicket ticket = store().submit_group(refused);
  EXPECT_NE(answer(ticket), StoreProblem::None);
  expect_nothing_applied();
  EXPECT_FALSE(store().write_group(refused));
  expect_nothing_applied();
  EXPECT_FALSE(store().set_int("is_saved", 1));
  EXPECT_FALSE(store().set_text("Language_Code", "ara"));
  expect_nothing_applied();
}

TEST_P(SettingsStoreContract, ARefusedWriteIsToldAndTheStoreKeepsWritesOnceItCanAgain) {
  open(Trouble::RefusedWrites);
  EXPECT_EQ(store().last_problem(), StoreProblem::None) << "before any write";
  ASSERT_TRUE(store().write_group(kFirstSave));
  EXPECT_EQ(store().last_problem(), StoreProblem::None) << "after a kept write";

  const StoreProblem told = subject().refuse_writes();
  ASSERT_NE(told, StoreProblem::None);
  const WriteTicket refused = store().submit_group({{"HighScore", std::int32_t{900}}});
  EXPECT_EQ(answer(refused), told);
  EXPECT_EQ(store().outcome(refused), told) << "an answer, once given, stays";
  EXPECT_EQ(store().last_problem(), told);
  EXPECT_FALSE(store().write_group({{"HighScore", std::int32_t{901}}}));
  EXPECT_EQ(store().last_problem(), told);
  EXPECT_FALSE(store().set_int("HighScore", 902));
  EXPECT_EQ(store().last_problem(), told);
  EXPECT_FALSE(store().set_text("Language_Code", "ara"));
  EXPECT_EQ(store().last_problem(), told);

  subject().accept_writes();
  const WriteTicket kept = store().submit_group({{"HighScore", std::int32_t{903}}});
  EXPECT_EQ(answer(kept), StoreProblem::None);
  EXPECT_TRUE(store().set_text("Language_Code", "ara"));
  EXPECT_EQ(store().entries(), (Entries{{"HighScore", std::int32_t{903}},
                                        {"Language_Code", std::string("ara")}}));
  EXPECT_EQ(store().last_problem(), told) << "it names the last write that failed";
  EXPECT_EQ(store().outcome(refused), told);
}

INSTANTIATE_TEST_SUITE_P(EveryStore, SettingsStoreContract, ::testing::ValuesIn(kStores),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace souk
