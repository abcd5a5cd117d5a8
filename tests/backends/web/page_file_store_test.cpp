// The page's file store on its own file: what it keeps across a reopen, what it does with a file
// that is not a whole store, and what a refused write leaves. What every store promises is in
// the contract test (tests/platform/settings_store_contract_test.cpp).
#include "backends/web/page_file_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "backends/headless/headless.h"

namespace souk::web {
namespace {

namespace fs = std::filesystem;
using Entries = PageFileStore::Entries;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller opens a store on it.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PageFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "souk-page-store-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the string's own buffer, so `pattern` names
    // the new directory only after this call.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    // With an error code, a cleanup that fails is ignored instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Each call opens the same directory, so a second call within a test is a reopen. The log is
  // shared too: its lines add up over all the opens of one test.
  PageFileOpen open(const Entries* adopt = nullptr) {
    return PageFileStore::open(dir.string(), log, adopt);
  }
  fs::path file() const { return dir / PageFileStore::kFileName; }

  fs::path dir;
  CapturedLog log;
};

// Values at the edges of what an entry can hold: an empty key, both ends of the 32-bit range, a
// long string, text outside ASCII, and a NUL inside a string. That last one needs its length of 3,
// or it would stop at "a".
const Entries kSaved = {
    {"", std::string("an empty key")},
    {"HighScore", std::numeric_limits<std::int32_t>::max()},
    {"Language_Code", std::string("ara")},
    {"long", std::string(60000, 'w')},
    {"money[1]", std::numeric_limits<std::int32_t>::min()},
    {"money[2]", std::int32_t{-111}},
    {"name", std::string("جارٍ الحفظ…")},
    {"with nul", std::string("a\0b", 3)},
};

TEST_F(PageFileStoreTest, EveryValueIsKeptAcrossAReopen) {
  {
    // This store is destroyed at the end of the block, so the entries compared after the reopen
    // come from the file and not from its memory.
    PageFileOpen opened = open();
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.store->entries().empty());
    std::vector<StoreWrite> group;
    for (const auto& [key, value] : kSaved) group.push_back({key, value});
    ASSERT_TRUE(opened.store->write_group(group));
    ASSERT_TRUE(opened.store->set_int("money[2]", -111));  // rewritten, the same value
  }
  PageFileOpen reopened = open();
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->entries(), kSaved);
  EXPECT_TRUE(reopened.moved_aside.empty());
  EXPECT_FALSE(fs::exists(file().string() + ".new")) << "no copy on its way is left behind";
  EXPECT_TRUE(log.lines().empty());
}

// Whatever is wrong with the file, it is set aside with its bytes, told once, and the store
// starts empty and writable.
TEST_F(PageFileStoreTest, AFileThatIsNotAWholeStoreIsMovedAsideAndToldOnce) {
  std::string whole;
  {
    PageFileOpen opened = open();
    ASSERT_TRUE(opened.store->write_group(
        {{"HighScore", std::int32_t{8600}}, {"Language_Code", std::string("eng")}}));
    // Taken while the store is still open, so the group must already be in the file when
    // write_group returns.
    whole = read_file(file());
  }
  const struct {
    const char* name;
    std::function<void()> damage;
    const char* told;
  } cases[] = {
      {"cut short", [&] { write_file(file(), whole.substr(0, whole.size() - 1)); }, "checksum"},
      {"a byte changed",
       [&] {
         std::string bytes = whole;
         // Flipping one bit always changes the byte and keeps the length, so only the content can
         // give the damage away.
         bytes[bytes.size() / 2] ^= 0x20;
         write_file(file(), bytes);
       },
       "checksum"},
      {"empty", [&] { write_file(file(), ""); }, "does not begin as a store file"},
      {"another format", [&] { write_file(file(), "SQLite format 3" + std::string(100, '\0')); },
       "does not begin as a store file"},
      {"larger than any store",
       [&] {
         write_file(file(), whole);
         // The front of the file is still a good store and only its size is wrong, by a single
         // byte over the limit.
         fs::resize_file(file(), PageFileStore::kMostFileBytes + 1);
       },
       "more than any store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases have left their lines in the shared log, so the check below is for exactly one
    // more than this.
    const std::size_t before = log.lines().size();
    c.damage();
    // Read before the open, which moves the file away from this path.
    const std::string damaged = read_file(file());
    PageFileOpen opened = open();
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.store->entries().empty());
    ASSERT_FALSE(opened.moved_aside.empty());
    EXPECT_EQ(read_file(opened.moved_aside), damaged) << "set aside with its bytes";
    EXPECT_EQ(opened.store->take_moved_aside(), opened.moved_aside);
    EXPECT_EQ(opened.store->take_moved_aside(), std::nullopt) << "told once";
    ASSERT_EQ(log.lines().size(), before + 1);
    EXPECT_NE(log.lines().back().text.find(c.told), std::string::npos) << log.lines().back().text;
    // The new file this write leaves is replaced by the next case's damage.
    EXPECT_TRUE(opened.store->set_int("HighScore", 1));
    fs::remove(opened.moved_aside);
  }
}

TEST_F(PageFileStoreTest, ARefusedWriteLeavesTheFileAsItWas) {
  PageFileOpen opened = open();
  ASSERT_TRUE(opened.store->set_int("HighScore", 100));
  // A directory where the new copy would be written: the write fails whoever runs the test.
  fs::create_directories(file().string() + ".new/held");
  EXPECT_FALSE(
      opened.store->write_group({{"HighScore", std::int32_t{900}}, {"is_saved", std::int32_t{1}}}));
  EXPECT_EQ(opened.store->last_problem(), StoreProblem::Failed);
  // The group is refused whole: HighScore stays at 100 rather than 900, and is_saved does not
  // appear.
  EXPECT_EQ(opened.store->entries(), (Entries{{"HighScore", std::int32_t{100}}}));
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().text.find("write refused"), std::string::npos);
  // The store goes first, so the last check reads what is on disk, and the blocking directory is
  // cleared before that reopen.
  opened.store.reset();
  fs::remove_all(file().string() + ".new");
  EXPECT_EQ(open().store->entries(), (Entries{{"HighScore", std::int32_t{100}}}));
}

TEST_F(PageFileStoreTest, WhatAnEarlierStoreHeldIsAdoptedOnlyWhenThereIsNoFileYet) {
  const Entries earlier = {{"HighScore", std::int32_t{8600}}, {"is_saved", std::int32_t{1}}};
  {
    PageFileOpen opened = open(&earlier);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(fs::exists(file())) << "written at once";
    EXPECT_EQ(opened.store->entries(), earlier);
    // 9000 differs from the 8600 in `earlier`, so the reopen shows which of the two sources was
    // used.
    ASSERT_TRUE(opened.store->set_int("HighScore", 9000));
  }
  PageFileOpen again = open(&earlier);
  EXPECT_EQ(again.store->entries(),
            (Entries{{"HighScore", std::int32_t{9000}}, {"is_saved", std::int32_t{1}}}))
      << "the store's own file comes first";
}

}  // namespace
}  // namespace souk::web
