/*
 * Tests a key-value store kept in an SQLite file, and the rule that picks its default directory,
 * against real files, processes and locks. The fixture gives each test a new temporary directory
 * and a recording log; a test opens the store there, writes singly or in groups, then checks
 * reads, log lines and the bytes on disk, often after closing and reopening so that the answers
 * come from the file. Values and damage the store would not write itself are put in through the
 * sqlite3 tool or by overwriting bytes. Crash, permission and second-program tests fork a child
 * and learn from its exit status or a pipe what happened. Groups handed over with submit_group are
 * followed by polling outcome with the returned ticket until it holds an answer.
 */
#include "backends/sqlite/sqlite_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace souk {
namespace {

namespace fs = std::filesystem;

// Keeps each message as "level: text", so a test can count the lines and search them. Lines pile
// up for the life of the object, which is why tests that look at a single step clear them first.
class RecordingLog : public Log {
 public:
  void write(LogLevel level, std::string_view text) override {
    lines.push_back(std::string(log_level_name(level)) + ": " + std::string(text));
  }
  std::vector<std::string> lines;
};

// Binary mode and the stream buffer copy carry NUL bytes through unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file, so callers compare against known
// content or check existence separately.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The first `count` bytes of `file` (fewer when it is shorter).
std::string read_head(const fs::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A read that hits the end early still leaves its bytes in place, and gcount tells how many
  // there are. With count 4096 and a file of 100 bytes, the string shrinks to 100 and the zero
  // padding is dropped.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Replaces whatever the file held. The stream is closed on return, so a process started
// afterwards, such as the sqlite3 tool, sees all that was written.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The output of mt19937 is fixed by the C++ standard, so one seed gives the same bytes in each run
// and a failing case can be repeated.
std::string garbage(std::size_t size, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(engine() & 0xff);
  return bytes;
}

// Runs SQL through the sqlite3 command-line tool on `db` and returns what it printed.
std::string sqlite_cli(const fs::path& db, const std::string& sql) {
  // The SQL goes through a file because it is full of single quotes, which would end the quoted
  // arguments of the shell command. The script sits next to the database, so that directory must
  // already exist and be writable.
  const fs::path script = db.parent_path() / "cli-input.sql";
  write_bytes(script, sql + "\n");
  // Errors are merged into the output, so an empty result means that the tool printed neither rows
  // nor complaints. Callers rely on this when they compare the result with "".
  const std::string command =
      "sqlite3 -batch '" + db.string() + "' < '" + script.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Waits for the tool to exit, so its changes are complete and its locks released before the
    // caller goes on.
    pclose(pipe);
  }
  fs::remove(script);
  return out;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/souk-store-test-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, hence a writable array instead of a
    // string literal. A fatal failure here keeps the test body from running without a directory.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have taken write permission away, and without it the entries could not be
    // deleted. The error_code overloads keep a failed cleanup from throwing out of the teardown.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  // ASSERT macros cannot be used in a function that returns a value, so a failure is only recorded
  // here and the caller must check the pointer before using it. The moved_aside result is dropped;
  // tests that need it call SqliteStore::open directly.
  std::unique_ptr<SqliteStore> open_store(const fs::path& where) {
    auto opened = SqliteStore::open(where.string(), log);
    EXPECT_TRUE(opened.error.empty()) << opened.error;
    return std::move(opened.store);
  }
  std::unique_ptr<SqliteStore> open_store() { return open_store(dir); }
  fs::path file() const { return dir / SqliteStore::kFileName; }

  fs::path dir;
  // Stores are opened as locals of a test body and so are destroyed before this member, which
  // keeps the log alive for as long as they may write to it.
  RecordingLog log;
};

// --- values ---

TEST_F(SqliteStoreTest, ValuesComeBackAsWrittenAndSurviveReopening) {
  // Covers both ends of the 32-bit range, empty text, bytes outside ASCII, an embedded NUL and
  // quotes in key and value. The NUL case passes its length of 3, since a plain literal would end
  // at "a".
  const std::vector<StoreWrite> writes = {
      {"money0", std::int32_t{1500}},
      {"money1", std::int32_t{-320}},
      {"low", std::numeric_limits<std::int32_t>::min()},
      {"high", std::numeric_limits<std::int32_t>::max()},
      {"Language_Code", std::string("ara")},
      {"empty", std::string()},
      {"arabic", std::string("\xd8\xb3\xd9\x88\xd9\x82")},
      {"with nul", std::string("a\0b", 3)},
      {"quote'key\"", std::string("'); DROP TABLE kv; --")},
  };
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    // Entries 0 (money0) and 4 (Language_Code) are first written singly and then again by the
    // group, so writing a key over itself is covered too.
    ASSERT_TRUE(store->set_int(writes[0].key, std::get<std::int32_t>(writes[0].value)));
    ASSERT_TRUE(store->set_text(writes[4].key, std::get<std::string>(writes[4].value)));
    ASSERT_TRUE(store->write_group(writes));
    EXPECT_EQ(store->get_int("money1", 0), -320);
    EXPECT_EQ(store->get_text("arabic", ""), "\xd8\xb3\xd9\x88\xd9\x82");
  }
  auto reopened = open_store();
  ASSERT_TRUE(reopened);
  // The first store went out of scope above, so these values can only come from the file.
  for (const auto& w : writes) {
    const auto found = reopened->find(w.key);
    ASSERT_TRUE(found) << w.key;
    EXPECT_EQ(*found, w.value) << w.key;
  }
  auto expected = std::vector<std::pair<std::string, StoreValue>>();
  for (const auto& w : writes) expected.emplace_back(w.key, w.value);
  // The listing is expected in byte order of the keys, which is how std::string compares:
  // "Language_Code" comes before "arabic" because capitals have lower codes.
  std::sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  EXPECT_EQ(reopened->entries(), expected);
  EXPECT_TRUE(log.lines.empty());
}

// The threads of this process, from the kernel's own count.
int thread_count() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // "Threads:" is 8 characters long, so substr(8) leaves the blank and the number, and stoi skips
  // the blank.
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

TEST_F(SqliteStoreTest, WithoutAWriterThreadEachGroupIsWrittenAndAnsweredAsItIsSubmitted) {
  SqliteStore::Options options;
  options.writer_thread = false;
  // Counted before the store opens and again while it is alive; a writer thread started by open
  // would make the second count larger.
  const int threads_before = thread_count();
  {
    auto opened = SqliteStore::open(dir.string(), log, options);
    ASSERT_TRUE(opened.store) << opened.error;
    SqliteStore& store = *opened.store;
    EXPECT_EQ(thread_count(), threads_before);
    const WriteTicket ticket = store.submit_group({{"money0", std::int32_t{700}},
                                                   {"Language_Code", std::string("ara")}});
    EXPECT_EQ(store.outcome(ticket), StoreProblem::None);  // no waiting: it is already written
    EXPECT_TRUE(store.set_int("HighScore", 5000));
    // Results come in the order of the keys asked for. One value came through a submitted group
    // and the other through set_int, so both write paths are seen by one read.
    EXPECT_EQ(store.read_ints({"money0", "HighScore"}, 0), (std::vector<std::int32_t>{700, 5000}));
  }
  auto reopened = open_store();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->get_text("Language_Code", ""), "ara");
  EXPECT_EQ(reopened->get_int("HighScore", 0), 5000);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteStoreTest, OverwritingChangesTheTypeOfAKey) {
  auto store = open_store();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->set_int("k", 7));
  ASSERT_TRUE(store->set_text("k", "seven"));
  // "seven" is not a number, so the integer read falls back to its default, and the old 7 must not
  // shine through. Digits stored as text would behave differently: they do read as an integer.
  EXPECT_EQ(store->get_int("k", -1), -1);
  EXPECT_EQ(store->get_text("k", "none"), "seven");
  ASSERT_TRUE(store->write_group({{"k", std::int32_t{8}}}));
  EXPECT_EQ(store->get_int("k", -1), 8);
  // The conversion does not work the other way: an integer is not turned into text, so the text
  // read gives its default.
  EXPECT_EQ(store->get_text("k", "none"), "none");
}

TEST_F(SqliteStoreTest, MissingKeysAndValuesOfAnotherKindReadAsTheDefault) {
  auto store = open_store();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->set_int("number", 5));
  ASSERT_TRUE(store->set_text("text", "eng"));
  // Values this store never writes, put in by hand.
  sqlite_cli(file(),
             "INSERT INTO kv VALUES('real', 2.5), ('blob', x'0102'), ('huge', 4294967296);");

  // The default of 42 differs from every value stored here, so a result of 42 can only be the
  // fallback.
  EXPECT_EQ(store->get_int("absent", 42), 42);
  EXPECT_EQ(store->get_text("absent", "eng"), "eng");
  EXPECT_FALSE(store->find("absent"));
  EXPECT_EQ(store->get_int("text", 42), 42);
  EXPECT_EQ(store->get_text("number", "dflt"), "dflt");
  // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits; 2.5 is not
  // whole and the blob is no number at all. Each must count as missing instead of being bent into
  // a value.
  for (const char* key : {"real", "blob", "huge"}) {
    EXPECT_EQ(store->get_int(key, 42), 42) << key;
    EXPECT_EQ(store->get_text(key, "dflt"), "dflt") << key;
    EXPECT_FALSE(store->find(key)) << key;
  }
  const auto entries = store->entries();
  // The listing leaves out the three unusable rows and does not fail because of them.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "number");
  EXPECT_EQ(entries[1].first, "text");
}

// --- groups ---

TEST_F(SqliteStoreTest, GroupThatFailsMidwayAppliesNothing) {
  auto store = open_store();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->write_group({{"a", std::int32_t{1}}, {"b", std::int32_t{1}}}));
  // A trigger refuses one key, so the third write of the next group fails after two succeeded.
  const std::string cli = sqlite_cli(
      file(),
      "CREATE TRIGGER refuse_poison BEFORE INSERT ON kv WHEN NEW.key = 'poison' "
      "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
  // An empty output shows that the trigger was created; otherwise the next group would succeed and
  // the test would be checking nothing.
  ASSERT_EQ(cli, "");

  // The group would change a, turn b into text, fail at poison and add c. Checking a, b and c
  // afterwards covers an undone overwrite, an undone change of type and a key that never came to
  // be.
  EXPECT_FALSE(store->write_group({{"a", std::int32_t{2}},
                                   {"b", std::string("two")},
                                   {"poison", std::int32_t{2}},
                                   {"c", std::int32_t{2}}}));
  EXPECT_EQ(store->get_int("a", 0), 1);
  EXPECT_EQ(store->get_int("b", 0), 1);
  EXPECT_FALSE(store->find("c"));
  // One failed group gives one log line, and it names the key that was refused.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("poison"), std::string::npos) << log.lines[0];
  // A single write meets the same trigger and reports failure through its return value. It comes
  // after the check of the log, so its own messages do not disturb that count.
  EXPECT_FALSE(store->set_int("poison", 3));

  // The failed group left no transaction open: the next group is kept, also by a new instance.
  ASSERT_TRUE(store->write_group({{"a", std::int32_t{3}}, {"c", std::int32_t{3}}}));
  // Closes the first instance, so that the reads below come from the file and not from anything it
  // held in memory.
  store.reset();
  auto reopened = open_store();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->get_int("a", 0), 3);
  EXPECT_EQ(reopened->get_int("b", 0), 1);
  EXPECT_EQ(reopened->get_int("c", 0), 3);
  EXPECT_FALSE(reopened->find("poison"));
}

TEST_F(SqliteStoreTest, CommandLineToolReadsTheKeysInAWriteAheadLog) {
  auto store = open_store();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->write_group({{"HighScore", std::int32_t{4200}},
                                  {"Language_Code", std::string("ara")},
                                  {"is_saved", std::int32_t{1}}}));
  // The store is still open: the tool reads the committed group from the log.
  EXPECT_EQ(sqlite_cli(file(),
                       "PRAGMA journal_mode;\n"
                       "SELECT key || '=' || value || ':' || typeof(value) FROM kv ORDER BY key;"),
            "wal\n"
            "HighScore=4200:integer\n"
            "Language_Code=ara:text\n"
            "is_saved=1:integer\n");
}

// --- opening ---

TEST_F(SqliteStoreTest, MissingNestedDirectoryIsCreated) {
  // None of the three levels exists yet, so creating just the last one would not be enough.
  const fs::path nested = dir / "a" / "b" / "souk";
  auto store = open_store(nested);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->set_int("k", 1));
  EXPECT_TRUE(fs::is_regular_file(nested / SqliteStore::kFileName));
  EXPECT_EQ(store->path(), (nested / SqliteStore::kFileName).string());
}

TEST_F(SqliteStoreTest, DirectoryThatCannotBeCreatedIsAnError) {
  write_bytes(dir / "plain-file", "x");
  // In the first case the path itself is an ordinary file, in the second its parent is. Neither
  // can become a directory, and the error must name the path that was asked for.
  for (const fs::path& bad : {dir / "plain-file", dir / "plain-file" / "sub"}) {
    auto opened = SqliteStore::open(bad.string(), log);
    EXPECT_FALSE(opened.store) << bad;
    EXPECT_NE(opened.error.find(bad.string()), std::string::npos) << opened.error;
  }
  // An empty path is refused with a message too. It is what default_data_dir returns when the
  // environment names no place.
  auto opened = SqliteStore::open("", log);
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.error.empty());
  EXPECT_EQ(read_bytes(dir / "plain-file"), "x");
}

// Runs `check` in a child process as an ordinary user (file permissions do not stop root);
// returns its exit status.
int run_as_ordinary_user(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first, because a process that has given up root may no longer set
    // its group. Exit status 90 stands for a failed change, so a check must not return it for
    // anything else.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    // _exit ends the child without running the test program's exit handlers or flushing buffers
    // copied from the parent, which could print output twice.
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // 99 marks a child that ended by a signal instead of returning a status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(SqliteStoreTest, StoreThatCannotBeWrittenIsAnErrorAndIsNotMovedAside) {
  // mkdtemp makes the directory accessible to its owner alone, so the ordinary user could not even
  // reach the two directories inside and both cases would fail for the wrong reason.
  fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
  const fs::path locked = dir / "locked";
  const fs::path read_only = dir / "read-only";
  fs::create_directories(locked);
  fs::create_directories(read_only);
  {
    auto store = open_store(read_only);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->set_int("HighScore", 9));
  }
  const std::string before = read_bytes(read_only / SqliteStore::kFileName);
  // Readable and searchable but not writable: no store file can be created in here.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(read_only / SqliteStore::kFileName,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The ordinary user is made owner of the directory while the file stays read-only. Renaming the
  // file would therefore be possible, and the test shows that open still leaves it where it is.
  // Without root, the user running the test owns the directory already.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(read_only.c_str(), 65534, 65534), 0);
  }

  for (const fs::path& where : {locked, read_only}) {
    const int status = run_as_ordinary_user([&] {
      // The child works on a copy of the parent's memory, so nothing it logs would reach the
      // fixture's log. What it finds travels back as the exit status.
      RecordingLog child_log;
      auto opened = SqliteStore::open(where.string(), child_log);
      if (opened.store) return 1;
      if (opened.error.find(where.string()) == std::string::npos) return 2;
      return child_log.lines.empty() ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << where << " (1: opened, 2: error without the path, 3: logged)";
  }
  EXPECT_EQ(read_bytes(read_only / SqliteStore::kFileName), before);
  // The store file must be the only entry: no renamed copy, no new store and no leftover from the
  // failed attempt.
  EXPECT_EQ(std::distance(fs::directory_iterator(read_only), fs::directory_iterator()), 1);
}

// A file that is not a readable store, with what sits next to it.
struct BadFile {
  // Also becomes the end of the test's name, so it may hold only characters that GoogleTest
  // accepts there, such as letters and digits.
  const char* name;
  std::function<void(const fs::path& file)> make;
  // Suffixes appended to the store's file name, such as "-wal".
  std::vector<const char*> siblings;  // garbage siblings written next to it
};

// GoogleTest finds this overload by argument lookup and prints the case by name, instead of
// dumping the bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

// A failed ASSERT leaves only this function, not the caller. The failure is still recorded against
// the running test.
void make_database(const fs::path& file, const std::string& sql) {
  ASSERT_EQ(sqlite_cli(file, sql), "");
  ASSERT_TRUE(fs::is_regular_file(file));
}

// A store with enough rows for several pages, one of which is then overwritten.
void make_damaged_store(const fs::path& file) {
  // The recursion yields i from 0 to 3000, so 3001 rows, each with a value padded to 40 digits.
  // That is over 120,000 bytes of values alone, about 30 pages. The page size is set explicitly so
  // that the offset used below falls on a page boundary.
  make_database(file,
                "PRAGMA page_size = 4096;"
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO kv SELECT 'key' || i, printf('%.40d', i) FROM n;");
  std::string bytes = read_bytes(file);
  // The replacement covers bytes 12288 to 16383, the fourth page. With more than four pages it
  // lies inside the file and leaves the length unchanged.
  ASSERT_GT(bytes.size(), 4u * 4096);
  const std::string noise = garbage(4096, 7);
  // The first page with the file header stays whole, so the file still looks like a database and
  // the damage shows only when the pages behind it are examined.
  bytes.replace(3 * 4096, 4096, noise);
  write_bytes(file, bytes);
}

class UnreadableStoreTest : public SqliteStoreTest,
                            public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableStoreTest, IsMovedAsideWithItsSiblingsAndReplacedByAnEmptyStore) {
  const BadFile& bad = GetParam();
  bad.make(file());
  // Siblings get different sizes (1000, 1001, 1002) and seeds (100, 101, 102), so two of them
  // swapped during the move would be noticed.
  for (std::size_t i = 0; i < bad.siblings.size(); ++i)
    write_bytes(file().string() + bad.siblings[i], garbage(1000 + i, 100 + static_cast<unsigned>(i)));
  // Keyed by suffix, with "" for the store file itself. Only files that exist are recorded, so
  // each entry must turn up again after the move.
  std::map<std::string, std::string> originals;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (fs::exists(file().string() + suffix))
      originals[suffix] = read_bytes(file().string() + suffix);
  // Set-aside files of the seconds around now, which must never be overwritten.
  std::vector<std::string> earlier;
  // Takes the stamped names from one second ago to two seconds ahead, four in all. An open that
  // falls within that time finds its plain timestamp name in use and must choose another.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 1; t <= now + 2; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(file().string() + ".damaged-" + stamp);
    write_bytes(earlier.back(), "an earlier set-aside file");
  }

  auto opened = SqliteStore::open(dir.string(), log);
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.error.empty());
  const std::string aside = opened.moved_aside;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(aside.rfind(file().string() + ".damaged-", 0), 0u) << aside;
  for (const auto& name : earlier) {
    EXPECT_NE(aside, name);
    EXPECT_EQ(read_bytes(name), "an earlier set-aside file") << name;
  }
  // The siblings keep their suffixes behind the new name, so the store's "-wal" becomes the
  // set-aside name followed by "-wal" and the set stays together.
  for (const auto& [suffix, bytes] : originals)
    EXPECT_EQ(read_bytes(aside + suffix), bytes) << "moved file " << aside + suffix;
  // SQLite could take a journal left here for unfinished work of the new file and roll it back
  // into it. The other two suffixes are not checked, since the open store may have created them
  // for itself.
  EXPECT_FALSE(fs::exists(file().string() + "-journal"));

  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];

  EXPECT_TRUE(opened.store->entries().empty());
  EXPECT_TRUE(opened.store->set_int("HighScore", 10));
  // The replacement must be a lasting store: it is closed and opened again, keeps its value, and
  // causes no second log line.
  opened.store.reset();
  auto reopened = open_store();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->get_int("HighScore", 0), 10);
  EXPECT_EQ(log.lines.size(), 1u);
}

// The first three are damaged or no database at all. The last two are sound SQLite files with no
// kv table or one with other columns, and they are set aside in the same way.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStoreTest,
    ::testing::Values(
        BadFile{"Garbage", [](const fs::path& f) { write_bytes(f, garbage(10000, 1)); },
                {"-wal", "-shm", "-journal"}},
        BadFile{"ShortGarbage", [](const fs::path& f) { write_bytes(f, "not a db"); }, {}},
        BadFile{"DamagedPage", make_damaged_store, {"-wal"}},
        BadFile{"OtherProgramsDatabase",
                [](const fs::path& f) {
                  make_database(f, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x');");
                },
                {}},
        BadFile{"KvOfAnotherShape",
                [](const fs::path& f) {
                  make_database(f, "CREATE TABLE kv(id INTEGER PRIMARY KEY, payload BLOB);");
                },
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A store grown huge (by damage: nothing the game writes comes near) is set aside before anything
// of it is read, for the integrity check would read it whole at the start. A sparse file holds the
// size without the disk: a whole store followed by a hole, which SQLite itself would open as the
// store it was.
TEST_F(SqliteStoreTest, FarTooLargeFileIsSetAsideUnread) {
  struct Case {
    const char* what;
    std::uintmax_t size;
    bool set_aside;
  };
  // The last two cases pin the limit to the byte: a file of exactly kMaxFileBytes is still opened,
  // one byte more is not. 300 << 20 is 314,572,800 bytes.
  const Case cases[] = {
      {"300 MB", std::uintmax_t{300} << 20, true},
      {"a byte over the bound", SqliteStore::kMaxFileBytes + 1, true},
      {"at the bound", SqliteStore::kMaxFileBytes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.lines.clear();
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its size is changed.
    open_store()->set_int("HighScore", 7);
    fs::resize_file(file(), c.size);
    // Only the first 4096 bytes are compared later, which avoids loading hundreds of megabytes
    // into memory.
    const std::string header = read_head(file(), 4096);

    auto opened = SqliteStore::open(dir.string(), log);
    ASSERT_TRUE(opened.store) << opened.error;
    if (!c.set_aside) {
      EXPECT_TRUE(opened.moved_aside.empty()) << opened.moved_aside;
      // At the limit the old value is still read, so the added zeros do no harm and the size alone
      // decides in the other cases.
      EXPECT_EQ(opened.store->get_int("HighScore", 0), 7);
      EXPECT_TRUE(log.lines.empty()) << log.lines.front();
      continue;
    }
    const std::string aside = opened.moved_aside;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(fs::file_size(aside), c.size);
    EXPECT_EQ(read_head(aside, 4096), header) << "the set-aside file keeps its bytes";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];
    // Its size is the reason, not what SQLite's check found in it.
    EXPECT_NE(log.lines[0].find("it is " + std::to_string(c.size) + " bytes"), std::string::npos)
        << log.lines[0];
    EXPECT_EQ(opened.store->get_int("HighScore", 0), 0) << "an empty store in its place";
  }
}

// --- kills ---

// A child writes groups of 200 keys, each group one generation, and reports each generation once
// its group has returned, until it is killed at a random instant after its first report. After
// every kill the store must hold one whole generation, never older than before and never older
// than the last one the child was told was written.
TEST_F(SqliteStoreTest, KilledWriterLeavesOneWholeGeneration) {
  constexpr int kKeys = 200;
  constexpr int kKills = 400;
  // Every key of a group carries the same number: generation 7 sets key0 to key199 to 7. A mix of
  // numbers after a kill would therefore reveal a group applied in part.
  const auto group_of = [](std::int32_t generation) {
    std::vector<StoreWrite> writes;
    for (int i = 0; i < kKeys; ++i) writes.push_back({"key" + std::to_string(i), generation});
    return writes;
  };
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    // Generation 0 gives the first child something to continue from. The block closes the store
    // before the first fork, so the child finds the directory free.
    ASSERT_TRUE(store->write_group(group_of(0)));
  }
  // The last whole generation number the child reported before the pipe closed; -1 for none.
  const auto last_reported = [](int fd) {
    std::int32_t value = -1, got = 0;
    char buffer[4096];
    std::size_t have = 0;
    for (;;) {
      const ssize_t n = read(fd, buffer + have, sizeof buffer - have);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
      // A read may end inside a number. With 10 bytes at hand, whole is 8, the number at offset 4
      // is taken, and the 2 bytes left over move to the front to be completed by the next read.
      const std::size_t whole = have - have % sizeof got;
      if (whole > 0) std::memcpy(&value, buffer + whole - sizeof got, sizeof got);
      std::memmove(buffer, buffer + whole, have - whole);
      have -= whole;
    }
    return value;
  };
  // The seed fixes the series of pauses, from 0 to 8 milliseconds, though the point the child has
  // reached by then still varies from run to run.
  std::mt19937 engine(20240501);
  std::uniform_int_distribution<int> pause_us(0, 8000);
  std::int32_t last = 0;
  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      RecordingLog child_log;
      auto opened = SqliteStore::open(dir.string(), child_log);
      if (!opened.store) _exit(3);
      // Counting goes on from what the last kill left, so generations keep rising over all rounds
      // and the parent can compare them.
      std::int32_t generation = opened.store->get_int("key0", 0);
      for (;;) {
        if (!opened.store->write_group(group_of(++generation))) _exit(5);
        // The report is sent only after write_group has returned true, so each number in the pipe
        // stands for a group the store has acknowledged.
        if (write(reports[1], &generation, sizeof generation) != sizeof generation) _exit(4);
      }
    }
    // With the parent's copy of the write end open, last_reported would never reach the end of the
    // pipe and would block forever.
    close(reports[1]);
    // However slow the machine, the kill falls while the child is writing: after it has
    // committed once, at a random instant among its following groups.
    pollfd first_report{reports[0], POLLIN, 0};
    // Waits up to 30 seconds. A child that exits by itself closes the pipe, which also ends the
    // wait; the WIFSIGNALED check below tells that case apart.
    const bool child_wrote = poll(&first_report, 1, 30000) == 1;
    usleep(static_cast<useconds_t>(pause_us(engine)));
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the store is opened again, because its file locks last as long
    // as it does. Its reports remain readable in the pipe.
    waitpid(child, &status, 0);
    const std::int32_t reported = last_reported(reports[0]);
    close(reports[0]);
    ASSERT_TRUE(child_wrote) << "kill " << kill_no;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with "
                                     << WEXITSTATUS(status) << " at kill " << kill_no;

    auto store = open_store();
    ASSERT_TRUE(store);
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kKeys)) << "kill " << kill_no;
    const StoreValue generation = entries[0].second;
    for (const auto& [key, value] : entries)
      ASSERT_EQ(value, generation) << key << " after kill " << kill_no;
    const std::int32_t kept = std::get<std::int32_t>(generation);
    ASSERT_GE(kept, last) << "kill " << kill_no;
    // One generation more than reported is fine, since the kill can fall between the commit and
    // the report: with 41 reported, 41 or 42 may be found, but not 40.
    ASSERT_GE(kept, reported) << "a group the writer was told was written is lost, kill " << kill_no;
    last = kept;
  }
  EXPECT_TRUE(log.lines.empty());
}

// --- values of another type ---

TEST_F(SqliteStoreTest, WholeNumbersStoredAsTextOrRealReadAsIntegersAndTheRestIsLogged) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sqlite_cli(file(),
             "INSERT INTO kv VALUES('text', '5000'), ('real', 5000.0), ('negative', '-7'), "
             "('words', 'lots'), ('spaced', ' 5'), ('fraction', 2.5), ('too big', '4294967296');");
  // Text counts as a number only if all of it is one: ' 5' with its leading space is refused.
  // '4294967296' is whole but exceeds 32 bits. A refused value reads as the default 42 and is
  // logged, a converted one is not.
  const struct {
    const char* key;
    std::int32_t read;
    bool logged;
  } cases[] = {{"text", 5000, false},   {"real", 5000, false},    {"negative", -7, false},
               {"words", 42, true},     {"spaced", 42, true},     {"fraction", 42, true},
               {"too big", 42, true}};
  for (const auto& c : cases) {
    log.lines.clear();
    EXPECT_EQ(store->get_int(c.key, 42), c.read) << c.key;
    EXPECT_EQ(!log.lines.empty(), c.logged) << c.key;
  }
  // find converts in the same way as get_int, so 5000.0 comes back as an integer, while get_text
  // still returns the digits stored as text.
  EXPECT_EQ(store->find("real"), StoreValue{std::int32_t{5000}});
  EXPECT_EQ(store->get_text("text", ""), "5000");
}

// Values no game writes, put there by hand or by damage, in a kv table without the NOT NULL: each
// reads as missing with one short log line, and one far larger than any valid value is refused
// before it is read.
TEST_F(SqliteStoreTest, DamagedValuesAreLoggedShortAndHugeOnesAreNotRead) {
  fs::create_directories(dir);
  // The table is made before the store first opens, so the store accepts this one. The huge text
  // consists of digits only and the huge blob of zeros, so their size is what must rule them out.
  // The 60,000 bytes of 'w' stay below the limit of 65,536, so that value is read and then refused
  // as a number.
  sqlite_cli(file(),
             "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO kv VALUES('null', NULL), ('wide', 9000000000), ('blob', x'0102'),"
             "('huge text', printf('%.*c', 10000000, '7')), ('huge blob', zeroblob(20000000)),"
             "('long words', printf('%.*c', 60000, 'w')), ('money0', 300);");
  auto store = open_store();
  ASSERT_TRUE(store);
  const struct {
    const char* key;
    const char* told;  // in the one log line
  } cases[] = {
      {"null", "holds NULL"},
      {"wide", "holds the number 9000000000, beyond 32 bits"},
      {"blob", "holds a blob of 2 bytes"},
      {"huge text", "holds more than 65536 bytes"},
      {"huge blob", "holds more than 65536 bytes"},
      {"long words", "(60000 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    log.lines.clear();
    EXPECT_EQ(store->get_int(c.key, 42), 42);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.told), std::string::npos) << log.lines[0];
    EXPECT_LT(log.lines[0].size(), 200u) << "a bad value is quoted by a short prefix";
  }
  // The listing for dumps keeps every value it can read and skips the damaged ones.
  log.lines.clear();
  const auto entries = store->entries();
  // "long words" is bad only as an integer; as text it is valid and is listed. The other five rows
  // are skipped with one log line each, which gives the count of 5 below.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "long words");
  EXPECT_EQ(entries[1], (std::pair<std::string, StoreValue>{"money0", std::int32_t{300}}));
  EXPECT_EQ(log.lines.size(), 5u);
}

TEST_F(SqliteStoreTest, ReadsOfAGroupSeeOneStateAndThePendingWrites) {
  auto store = open_store();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->write_group({{"a", std::int32_t{1}}, {"b", std::string("22")}}));
  // The text "22" is converted as in a single read, and the default fills the place of the missing
  // key, so the result lines up with the keys asked for.
  EXPECT_EQ(store->read_ints({"a", "b", "missing"}, -1), (std::vector<std::int32_t>{1, 22, -1}));
}

// --- writes that cannot be kept ---

// Another program holds the write lock, as a second copy of the game writing its own save would:
// the sqlite3 tool in a write transaction that it keeps until its input ends.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& file) {
    int in[2], out[2];
    // On an early return held_ stays false, so a test must check held() before it relies on the
    // lock.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      // If the tool kept this end open, it would hold its own input open and never see it end, and
      // release() would wait forever.
      close(in[1]);
      close(out[0]);
      execlp("sqlite3", "sqlite3", "-batch", file.c_str(), static_cast<char*>(nullptr));
      // Reached only if the tool could not be started. The pipe then closes without a word and
      // held() stays false.
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    // BEGIN IMMEDIATE asks for the write lock at once instead of at the first write. The word
    // 'locked' is printed after both statements, so reading it back means that the tool has worked
    // through them.
    const std::string sql =
        "BEGIN IMMEDIATE;\nINSERT OR REPLACE INTO kv VALUES('held-by', 'another program');\n"
        "SELECT 'locked';\n";
    if (write(input_, sql.data(), sql.size()) != static_cast<ssize_t>(sql.size())) return;
    std::string seen;
    char c;
    while (seen.find("locked") == std::string::npos && read(out[0], &c, 1) == 1) seen += c;
    close(out[0]);
    held_ = seen.find("locked") != std::string::npos;
  }
  ~HeldLock() { release(); }
  // The tool's input ends: it rolls its transaction back and exits.
  void release() {
    // Setting the fields to -1 makes a second call do nothing, so a test can release early and the
    // destructor can still call this. Waiting for the child means that the lock is gone on return.
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (child_ > 0) waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  bool held() const { return held_; }

 private:
  pid_t child_ = -1;
  int input_ = -1;
  bool held_ = false;
};

TEST_F(SqliteStoreTest, LockedFileIsWaitedForOffTheCallersThreadThenRefusedAsBusy) {
  {
    // The file and its kv table must exist before the lock is taken, because the tool inserts a
    // row into that table.
    auto store = open_store();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->write_group({{"HighScore", std::int32_t{100}}}));
  }
  SqliteStore::Options options;
  options.write_wait = std::chrono::milliseconds(300);
  {
    auto opened = SqliteStore::open(dir.string(), log, options);
    ASSERT_TRUE(opened.store) << opened.error;
    SqliteStore& store = *opened.store;
    HeldLock lock(file());
    ASSERT_TRUE(lock.held());
    const WriteTicket refused = store.submit_group({{"HighScore", std::int32_t{200}}});
    // Reads see the group while it waits; the caller is never the one waiting.
    EXPECT_EQ(store.get_int("HighScore", 0), 200);
    // outcome is empty while the group is undecided, so the loop ends with the answer, here after
    // about the 300 milliseconds of write_wait.
    std::optional<StoreProblem> answer;
    while (!(answer = store.outcome(refused))) std::this_thread::yield();
    EXPECT_EQ(*answer, StoreProblem::Busy);
    EXPECT_EQ(store.last_problem(), StoreProblem::Busy);
    EXPECT_EQ(store.get_int("HighScore", 0), 100) << "a refused group is not read any more";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("locked"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(file().string()), std::string::npos) << log.lines[0];
  }

  // Groups that come while the file is held are answered once it is free, in the order they
  // came, and kept.
  options.write_wait = std::chrono::milliseconds(60000);
  auto patient = SqliteStore::open(dir.string(), log, options);
  ASSERT_TRUE(patient.store) << patient.error;
  HeldLock lock(file());
  ASSERT_TRUE(lock.held());
  const WriteTicket first = patient.store->submit_group({{"HighScore", std::int32_t{300}}});
  const WriteTicket second = patient.store->submit_group({{"is_saved", std::int32_t{1}}});
  EXPECT_FALSE(patient.store->outcome(first));
  EXPECT_FALSE(patient.store->outcome(second));
  lock.release();
  std::optional<StoreProblem> answer;
  while (!(answer = patient.store->outcome(second))) std::this_thread::yield();
  EXPECT_EQ(*answer, StoreProblem::None);
  // Only the second ticket was waited for. The first must have its answer by then, which shows
  // that the groups are settled in the order they were submitted.
  EXPECT_EQ(patient.store->outcome(first), StoreProblem::None);
  patient.store.reset();
  auto reopened = open_store();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->get_int("HighScore", 0), 300);
  EXPECT_EQ(reopened->get_int("is_saved", 0), 1);
  EXPECT_FALSE(reopened->find("held-by")) << "the other program's transaction was rolled back";
}

// A game on its way out does not wait on a file another program holds: the group waiting for it
// and any later one are refused as busy at once (without the mend they waited the whole hour);
// a group that finds the file free is kept as ever.
TEST_F(SqliteStoreTest, OnTheWayOutAHeldFileIsNotWaitedFor) {
  SqliteStore::Options options;
  // So long that a group still waiting on the file would visibly hang the test instead of slipping
  // through after a short delay.
  options.write_wait = std::chrono::hours(1);
  auto opened = SqliteStore::open(dir.string(), log, options);
  ASSERT_TRUE(opened.store) << opened.error;
  SqliteStore& store = *opened.store;
  ASSERT_TRUE(store.write_group({{"HighScore", std::int32_t{100}}}));
  HeldLock lock(file());
  ASSERT_TRUE(lock.held());
  const WriteTicket waiting = store.submit_group({{"HighScore", std::int32_t{200}}});
  EXPECT_FALSE(store.outcome(waiting));
  store.stop_waiting_for_file();
  const auto answer_of = [&](WriteTicket ticket) {
    std::optional<StoreProblem> answer;
    while (!(answer = store.outcome(ticket))) std::this_thread::yield();
    return *answer;
  };
  EXPECT_EQ(answer_of(waiting), StoreProblem::Busy);
  EXPECT_EQ(answer_of(store.submit_group({{"is_saved", std::int32_t{1}}})), StoreProblem::Busy);
  // The blocking call has to come back as well, with false, and not sit out the hour.
  EXPECT_FALSE(store.write_group({{"window_x", std::int32_t{5}}}));
  lock.release();
  // Nothing has turned waiting on again, so this shows that the earlier call refuses only groups
  // that find the file held.
  EXPECT_EQ(answer_of(store.submit_group({{"HighScore", std::int32_t{300}}})), StoreProblem::None);
  EXPECT_EQ(store.get_int("HighScore", 0), 300);
}

TEST_F(SqliteStoreTest, FullDiskRefusesTheGroupAndKeepsTheEarlierOne) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path small = dir / "small";
  fs::create_directories(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  // Unmounts on each way out of the test, before the teardown deletes the directory, which it
  // could not do with a file system mounted inside. Declared ahead of the stores, it runs after
  // they are closed; MNT_DETACH lets the unmount go through even if something is still in use.
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};

  // Both groups use the same 60 keys, so a group applied in part would show up as changed values.
  // The second carries 60 times 4000, or 240,000 bytes of text, which needs new room on the disk.
  std::vector<StoreWrite> earlier, later;
  for (int i = 0; i < 60; ++i) {
    earlier.push_back({"key" + std::to_string(i), std::int32_t{i}});
    later.push_back({"key" + std::to_string(i), std::string(4000, 'x')});
  }
  auto opened = SqliteStore::open(small.string(), log);
  ASSERT_TRUE(opened.store) << opened.error;
  ASSERT_TRUE(opened.store->write_group(earlier));
  // Whatever room is left goes to a filler file.
  {
    std::ofstream filler(small / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Flushing after each block brings the full disk to light in the loop condition, which then
    // ends the loop.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  const WriteTicket ticket = opened.store->submit_group(later);
  std::optional<StoreProblem> answer;
  while (!(answer = opened.store->outcome(ticket))) std::this_thread::yield();
  EXPECT_EQ(*answer, StoreProblem::DiskFull);
  for (const auto& w : earlier) EXPECT_EQ(opened.store->find(w.key), w.value) << w.key;
  opened.store.reset();
  // Frees room before the store is opened again, so the second check is about what was kept and
  // not about opening on a full disk.
  fs::remove(small / "filler");
  auto reopened = SqliteStore::open(small.string(), log);
  ASSERT_TRUE(reopened.store) << reopened.error;
  for (const auto& w : earlier) EXPECT_EQ(reopened.store->find(w.key), w.value) << w.key;
}

// --- one program per data directory ---

TEST_F(SqliteStoreTest, SecondProgramOnTheDataDirectoryIsRefusedAndTouchesNothing) {
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->write_group({{"is_saved", std::int32_t{1}}, {"money0", std::int32_t{5}}}));
  }
  // The child reports through ready that its store is open; the parent tells it through done that
  // it may end. Between the two, the directory is surely in use.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(done[1]);
    RecordingLog child_log;
    auto opened = SqliteStore::open(dir.string(), child_log);
    if (!opened.store) _exit(3);
    if (write(ready[1], "r", 1) != 1) _exit(4);
    char c;
    // Blocks with the store still open until the parent writes its byte or closes its end.
    if (read(done[0], &c, 1) < 0) _exit(5);
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char c = 0;
  // A child that failed to open exits without writing, and read then returns 0 instead of 1.
  ASSERT_EQ(read(ready[0], &c, 1), 1) << "the first program did not open its store";
  std::map<std::string, std::string> before;
  // Names and contents are both recorded, so a new, missing, renamed or altered file would make
  // the two maps differ.
  for (const auto& entry : fs::directory_iterator(dir)) before[entry.path().string()] = read_bytes(entry.path());

  RecordingLog second_log;
  auto second = SqliteStore::open(dir.string(), second_log);
  EXPECT_FALSE(second.store);
  // A flag of its own tells this refusal from other failures to open, besides the wording of the
  // message.
  EXPECT_TRUE(second.already_running);
  EXPECT_NE(second.error.find("already running"), std::string::npos) << second.error;
  EXPECT_NE(second.error.find(dir.string()), std::string::npos) << second.error;
  EXPECT_TRUE(second_log.lines.empty());
  std::map<std::string, std::string> after;
  for (const auto& entry : fs::directory_iterator(dir)) after[entry.path().string()] = read_bytes(entry.path());
  EXPECT_EQ(after, before);

  ASSERT_EQ(write(done[1], "d", 1), 1);
  close(done[1]);
  close(ready[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  auto store = open_store();
  ASSERT_TRUE(store) << "the directory is free once the first program has ended";
  EXPECT_EQ(store->get_int("money0", 0), 5);
}

// --- where ---

// The file deleted or replaced while the game runs: the next acknowledged group is in a file at
// the path together with everything before it, and another file found there is kept aside; when
// nothing can be written there any more, the group is refused instead of acknowledged.
TEST_F(SqliteStoreTest, FileGoneWhileOpenIsWrittenAgainBeforeAGroupIsAcknowledged) {
  enum class Damage { DeleteFile, DeleteWithSiblings, ReplaceWithAnotherStore, RemoveDirectory };
  const struct {
    const char* name;
    Damage damage;
    StoreProblem answer;
  } cases[] = {
      {"the file deleted", Damage::DeleteFile, StoreProblem::None},
      {"the file and its log deleted", Damage::DeleteWithSiblings, StoreProblem::None},
      {"another store put in its place", Damage::ReplaceWithAnotherStore, StoreProblem::None},
      {"the whole directory removed", Damage::RemoveDirectory, StoreProblem::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a directory of its own, such as "case-0", so nothing left by one reaches the
    // next.
    const fs::path where = dir / (std::string("case-") + std::to_string(static_cast<int>(c.damage)));
    log.lines.clear();
    {
      auto store = open_store(where);
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->write_group({{"HighScore", std::int32_t{8600}}, {"money0", std::int32_t{300}}}));
      const fs::path path = where / SqliteStore::kFileName;
      switch (c.damage) {
        case Damage::DeleteFile:
          // The "-wal" and "-shm" files stay behind without their database, unlike in the next
          // case.
          fs::remove(path);
          break;
        case Damage::DeleteWithSiblings:
          for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
          break;
        case Damage::ReplaceWithAnotherStore: {
          const fs::path other = dir / "other";
          auto stranger = open_store(other);
          ASSERT_TRUE(stranger->write_group({{"stranger", std::int32_t{1}}}));
          // Closing the only connection makes SQLite move the log's content into the main file, so
          // moving that one file takes the whole store along.
          stranger.reset();
          fs::remove(path);
          fs::rename(other / SqliteStore::kFileName, path);
          break;
        }
        case Damage::RemoveDirectory:
          fs::remove_all(where);
          break;
      }
      const WriteTicket ticket =
          store->submit_group({{"money0", std::int32_t{450}}, {"is_saved", std::int32_t{1}}});
      std::optional<StoreProblem> answer;
      // At most 5000 rounds of a millisecond or more, so a group that is never answered fails the
      // test instead of hanging it.
      for (int i = 0; i < 5000 && !(answer = store->outcome(ticket)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_TRUE(answer);
      EXPECT_EQ(*answer, c.answer);
      if (c.answer != StoreProblem::None) {
        EXPECT_EQ(store->last_problem(), c.answer);
        // Nothing was kept in this case, so there is no file to reopen; the store is closed on
        // leaving the block.
        continue;
      }
      // The store goes on with the new file: a later group lands there too.
      ASSERT_TRUE(store->write_group({{"score0", std::int32_t{70}}}));
    }
    auto reopened = open_store(where);
    ASSERT_TRUE(reopened);
    // HighScore was written before the damage and not again after it, so finding it here shows
    // that the earlier content was carried over along with the new group.
    EXPECT_EQ(reopened->get_int("HighScore", 0), 8600);
    EXPECT_EQ(reopened->get_int("money0", 0), 450);
    EXPECT_EQ(reopened->get_int("is_saved", 0), 1);
    EXPECT_EQ(reopened->get_int("score0", 0), 70);
    EXPECT_FALSE(reopened->find("stranger")) << "the other store's keys are not mixed in";
    if (c.damage == Damage::ReplaceWithAnotherStore) {
      bool kept_aside = false;
      for (const auto& entry : fs::directory_iterator(where))
        kept_aside = kept_aside || entry.path().filename().string().find(".damaged-") != std::string::npos;
      EXPECT_TRUE(kept_aside) << "the file found at the path is kept";
    }
  }
}

TEST(DefaultDataDir, PrefersXdgDataHomeThenHome) {
  // Copies the value, because the pointer from getenv may become invalid once setenv changes the
  // variable.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");

  setenv("XDG_DATA_HOME", "/data/x", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(default_data_dir(), "/data/x/souk");
  // A variable that is set but empty counts as unset; otherwise the result would be "/souk" at the
  // root of the file system.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(default_data_dir(), "/home/p/.local/share/souk");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(default_data_dir(), "/home/p/.local/share/souk");
  unsetenv("HOME");
  EXPECT_EQ(default_data_dir(), "");

  // Both variables are unset at this point, so one that was missing at the start needs no action.
  // The checks above are EXPECTs, which do not return early, so these lines are reached even after
  // a failure.
  if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  if (home) setenv("HOME", home->c_str(), 1);
}

}  // namespace
}  // namespace souk
