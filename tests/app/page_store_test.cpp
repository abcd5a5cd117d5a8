// The page's store taking over what an earlier version of the page kept in SQLite.
#include "app/page_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/headless/headless.h"
#include "backends/sqlite/sqlite_store.h"

namespace souk {
namespace {

namespace fs = std::filesystem;
using Entries = web::PageFileStore::Entries;

class PageStoreTest : public ::testing::Test {
 protected:
  // Each test gets an empty directory of its own, so no file left by another test can be taken for
  // an old store.
  void SetUp() override {
    // mkdtemp demands a pattern ending in six X characters and writes the chosen name over them,
    // so it gets a mutable string, and dir is copied from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "souk-page-store-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    // With an error_code, a failed deletion is dropped instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // An SQLite store as the page kept it, closed again.
  void keep_in_sqlite(const std::vector<StoreWrite>& group) {
    SqliteStore::Options options;
    options.writer_thread = false;
    SqliteOpenResult old = SqliteStore::open(dir.string(), log, options);
    // A failed ASSERT returns from this helper only: the calling test is marked as failed but
    // still goes on.
    ASSERT_TRUE(old.store) << old.error;
    ASSERT_TRUE(old.store->write_group(group));
  }
  bool sqlite_files_left() const {
    // SQLite's write-ahead log, shared-memory and rollback journal files count as well as the
    // database, so a takeover that deletes only the main file is noticed.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      if (fs::exists((dir / SqliteStore::kFileName).string() + suffix)) return true;
    return false;
  }

  fs::path dir;
  CapturedLog log;
};

// Numbers and text are mixed, with one number negative, so a takeover that lost a value's type or
// sign would fail the comparison.
const Entries kKept = {{"HighScore", std::int32_t{8600}},
                       {"Language_Code", std::string("ara")},
                       {"is_saved", std::int32_t{1}},
                       {"money0", std::int32_t{-40}}};

std::vector<StoreWrite> as_group(const Entries& entries) {
  std::vector<StoreWrite> group;
  for (const auto& [key, value] : entries) group.push_back({key, value});
  return group;
}

TEST_F(PageStoreTest, AnSqliteStoreIsTakenOverWholeAndItsFilesGo) {
  keep_in_sqlite(as_group(kKept));
  {
    // The inner block destroys this store before the directory is opened again, so the second half
    // of the test depends on what reached the disk.
    web::PageFileOpen opened = open_page_store(dir.string(), log);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(fs::exists(dir / web::PageFileStore::kFileName));
    EXPECT_EQ(opened.store->entries(), kKept);
    EXPECT_FALSE(sqlite_files_left());
    EXPECT_EQ(opened.store->take_moved_aside(), std::nullopt);
  }
  web::PageFileOpen reopened = open_page_store(dir.string(), log);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_FALSE(holds_unmoved_sqlite_store(dir.string()));
  EXPECT_EQ(reopened.store->entries(), kKept);
}

TEST_F(PageStoreTest, AnUnreadableSqliteStoreIsMovedAsideAndTold) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the store is opened.
  std::ofstream(dir / SqliteStore::kFileName) << "not a database at all, and long enough to tell";
  web::PageFileOpen opened = open_page_store(dir.string(), log);
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.store->entries().empty());
  ASSERT_FALSE(opened.moved_aside.empty());
  EXPECT_TRUE(fs::exists(opened.moved_aside));
  EXPECT_EQ(opened.store->take_moved_aside(), opened.moved_aside);
  EXPECT_FALSE(sqlite_files_left());
}

TEST_F(PageStoreTest, WhenTheNewStoreCannotBeWrittenTheSqliteStoreStays) {
  keep_in_sqlite(as_group(kKept));
  // A directory, with something in it, where the new store's first copy would be written.
  fs::create_directories(dir / (std::string(web::PageFileStore::kFileName) + ".new") / "held");
  web::PageFileOpen opened = open_page_store(dir.string(), log);
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.error.find(SqliteStore::kFileName), std::string::npos) << opened.error;
  EXPECT_TRUE(fs::exists(dir / SqliteStore::kFileName));
  // With the obstacle gone, the same directory must open normally, which shows that the failed
  // attempt cost no entries.
  fs::remove_all(dir / (std::string(web::PageFileStore::kFileName) + ".new"));
  web::PageFileOpen later = open_page_store(dir.string(), log);
  ASSERT_TRUE(later.store) << later.error;
  EXPECT_EQ(later.store->entries(), kKept) << "the next start takes it over";
}

}  // namespace
}  // namespace souk
