#include "app/asset_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace souk {
namespace {

// An empty environment or executable string stands for a value that is not known.
struct Case {
  const char* what;
  const char* environment;
  const char* executable;
  std::set<std::string> with_data;  // the directories that hold the layouts
  const char* expected;
};

class AssetDirChoice : public ::testing::TestWithParam<Case> {};

// The installed place is derived from the program's path: "/usr/bin/souk" leads to
// "/usr/share/souk". The lookup compares exact strings, so a path containing ".." has to be
// normalised before it is asked for.
TEST_P(AssetDirChoice, PicksTheFirstPlaceThatApplies) {
  const Case& c = GetParam();
  const AssetSearch search{c.environment, c.executable, "/src/souk/assets",
                           [&](const std::string& dir) { return c.with_data.count(dir) > 0; }};
  EXPECT_EQ(find_asset_dir(search), c.expected) << c.what;
}

// The last two cases offer data exactly where a careless derivation from an empty or bare name
// would look, so they pass only if such names are ruled out.
INSTANTIATE_TEST_SUITE_P(
    Places, AssetDirChoice,
    ::testing::Values(
        Case{"installed under /usr", "", "/usr/bin/souk", {"/usr/share/souk"}, "/usr/share/souk"},
        Case{"installed under another prefix", "", "/opt/games/bin/souk", {"/opt/games/share/souk"},
             "/opt/games/share/souk"},
        Case{"reached through a link that was resolved", "", "/usr/games/../bin/souk",
             {"/usr/share/souk"}, "/usr/share/souk"},
        Case{"the build tree: nothing beside the binary", "", "/src/souk/build/souk", {},
             "/src/souk/assets"},
        Case{"an install without its data falls back to the build tree", "", "/usr/bin/souk", {},
             "/src/souk/assets"},
        Case{"SOUK_ASSETS wins over the installed data", "/tmp/mine", "/usr/bin/souk",
             {"/usr/share/souk"}, "/tmp/mine"},
        Case{"SOUK_ASSETS is taken even when it holds nothing", "/nowhere", "/usr/bin/souk",
             {"/usr/share/souk"}, "/nowhere"},
        Case{"the program's path unknown", "", "", {"/share/souk"}, "/src/souk/assets"},
        Case{"a bare program name has no directory", "", "souk", {"share/souk", "../share/souk"},
             "/src/souk/assets"}));

// A null check function must not be called; the installed place is passed over.
TEST(AssetDir, WithoutADataCheckNothingCountsAsInstalled) {
  EXPECT_EQ(find_asset_dir(AssetSearch{"", "/usr/bin/souk", "/built", nullptr}), "/built");
}

TEST(AssetDir, HoldsLayoutsLooksForTheMenuScreen) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("souk-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what an interrupted run may have left, since the first check expects no menu.json.
  fs::remove_all(dir);
  fs::create_directories(dir / "layout");
  EXPECT_FALSE(holds_layouts(dir.string()));
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next check.
  std::ofstream(dir / "layout" / "menu.json") << "{}";
  EXPECT_TRUE(holds_layouts(dir.string()));
  // The path has to be the parent of layout, not layout itself.
  EXPECT_FALSE(holds_layouts((dir / "layout").string()));
  fs::remove_all(dir);
}

// Tied to the name of the test executable: renaming that target means changing the string here.
TEST(AssetDir, OwnExecutablePathIsThisTestProgram) {
  const std::string self = own_executable_path();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(std::filesystem::path(self).filename(), "asset_dir_test");
}

}  // namespace
}  // namespace souk
