// The note a run ended by a signal leaves for the next start when its match was not kept.
#include "app/exit_note.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace souk {
namespace {

namespace fs = std::filesystem;

class ExitNoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // path of the new folder.
    std::string pattern = (fs::temp_directory_path() / "souk-exit-note-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(ExitNoteTest, EachReasonComesBackOnceAndNoneIsNoNote) {
  EXPECT_EQ(take_exit_note(dir.string()), std::nullopt);
  for (const StoreProblem problem :
       {StoreProblem::DiskFull, StoreProblem::Busy, StoreProblem::ReadOnly, StoreProblem::Failed}) {
    SCOPED_TRACE(static_cast<int>(problem));
    ASSERT_TRUE(leave_exit_note(dir.string(), problem));
    EXPECT_EQ(take_exit_note(dir.string()), problem);
    EXPECT_EQ(take_exit_note(dir.string()), std::nullopt) << "taken once";
  }
  // None is refused and writes nothing. The empty folder also shows that the notes taken in the
  // loop were removed.
  EXPECT_FALSE(leave_exit_note(dir.string(), StoreProblem::None));
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ExitNoteTest, ADataFolderThatWentAwayIsMadeAgainForTheNote) {
  // This folder is never created here, so leaving the note has to make it.
  const fs::path gone = dir / "souk";
  ASSERT_TRUE(leave_exit_note(gone.string(), StoreProblem::Failed));
  EXPECT_EQ(take_exit_note(gone.string()), StoreProblem::Failed);
}

TEST_F(ExitNoteTest, TwoNotesAreTakenTogetherTheFullDiskFirst) {
  ASSERT_TRUE(leave_exit_note(dir.string(), StoreProblem::Busy));
  ASSERT_TRUE(leave_exit_note(dir.string(), StoreProblem::DiskFull));
  EXPECT_EQ(take_exit_note(dir.string()), StoreProblem::DiskFull);
  // The first take cleared the Busy note as well; otherwise it would come back on the next start.
  EXPECT_EQ(take_exit_note(dir.string()), std::nullopt);
}

// The note holds no bytes, so a disk with no room left still takes it.
TEST_F(ExitNoteTest, AFullDiskStillTakesTheNote) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path small = dir / "small";
  fs::create_directories(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  // Unmounts on every way out, failed assertions and skips included, and before TearDown removes
  // the folder. Being declared before the streams, it is destroyed after they have closed.
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  {
    std::ofstream filler(small / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Flushing each block brings the write error out at once. At 4096 bytes a block, 64k is used
    // up after 16 blocks at most.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  std::ofstream probe(small / "probe", std::ios::binary);
  // One byte is enough to prove the disk full, but only the flush takes it past the stream's
  // buffer.
  ASSERT_FALSE(probe.write("x", 1) && probe.flush()) << "the disk is not full";
  ASSERT_TRUE(leave_exit_note(small.string(), StoreProblem::DiskFull));
  EXPECT_EQ(take_exit_note(small.string()), StoreProblem::DiskFull);
}

}  // namespace
}  // namespace souk
