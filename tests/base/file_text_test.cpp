/*
 * Checks that read_file_at_most gives a file's bytes up to a limit, and gives nothing for a path
 * that cannot be opened. Each case writes a known pattern to one scratch file, reads it back and
 * compares it with the start of that pattern.
 */
#include "base/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace souk {
namespace {

namespace fs = std::filesystem;

// `size` bytes that differ from piece to piece, so that a piece read twice or skipped shows.
std::string bytes_of(std::size_t size) {
  std::string text(size, '\0');
  // The extra step at each thousand breaks the 26-letter cycle: byte 999 is 'l' and byte 1000 is
  // 'n'.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i / 1000 + i) % 26);
  return text;
}

TEST(ReadFileAtMost, GivesTheFileUpToTheLimitAcrossPieces) {
  const fs::path dir = fs::path(::testing::TempDir()) / "souk_file_text";
  fs::create_directories(dir);
  struct Case {
    const char* what;
    std::size_t size;
    std::size_t limit;
  };
  constexpr std::size_t kPiece = 64 * 1024;
  const Case cases[] = {
      {"an empty file", 0, 10},
      {"shorter than the limit", 5, 10},
      {"exactly the limit", 10, 10},
      {"one byte over the limit", 11, 10},
      {"a limit of nothing", 7, 0},
      {"over several pieces, under the limit", 3 * kPiece + 17, 4 * kPiece},
      {"a piece exactly", kPiece, kPiece + 1},
      {"over several pieces, cut mid-piece", 3 * kPiece + 17, 2 * kPiece + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string whole = bytes_of(c.size);
    const fs::path path = dir / "file.bin";
    // All cases share this path, so the old bytes are truncated, and the temporary stream closes
    // before the read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
    const std::optional<FileText> read = read_file_at_most(path.string(), c.limit);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->read_failed);
    // substr stops at the end of the string, so a limit of 10 on 5 bytes expects all 5.
    EXPECT_EQ(read->text, whole.substr(0, c.limit));
  }
}

TEST(ReadFileAtMost, AFileThatCannotBeOpenedIsNone) {
  const fs::path missing = fs::path(::testing::TempDir()) / "souk_file_text_missing" / "nothing.json";
  EXPECT_FALSE(read_file_at_most(missing.string(), 100).has_value());
}

}  // namespace
}  // namespace souk
