// The layers hold: every #include of the project, and of the libraries the backends wrap, is one
// that docs/ARCHITECTURE.md allows for the folder of the file that makes it. The table in that
// document is the one whitelist; this test reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(SOUK_TEST_DIR).parent_path();

struct Rule {
  std::set<std::string> folders;    // of the project, with their trailing slash
  std::vector<std::string> libraries;  // header path beginnings
  bool everything = false;
};

std::vector<std::string> backticked(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex word("`([^`]+)`");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), word); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// The rows of the whitelist table: folder -> what it may include.
std::map<std::string, Rule> read_whitelist(const fs::path& doc) {
  std::ifstream in(doc);
  std::map<std::string, Rule> rules;
  std::string line;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (line.starts_with("| folder | may include of the project | libraries |")) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (!line.starts_with("|")) break;
    if (line.starts_with("| ---")) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|')) cells.push_back(cell);
    if (cells.size() < 3) continue;
    Rule rule;
    for (const auto& f : backticked(cells[1])) rule.folders.insert(f);
    rule.everything = cells[1].find("everything") != std::string::npos;
    rule.libraries = backticked(cells[2]);
    for (const auto& folder : backticked(cells[0])) rules[folder] = rule;
  }
  return rules;
}

// The folder a source path is in, as the table names it ("turn/", "backends/sdl/").
std::string folder_of(const std::string& path) {
  const auto slash = path.find('/');
  if (slash == std::string::npos) return "";
  std::string first = path.substr(0, slash + 1);
  if (first == "backends/") {
    const auto second = path.find('/', slash + 1);
    if (second == std::string::npos) return first;
    return path.substr(0, second + 1);
  }
  return first;
}

struct Include {
  std::string file;
  int line;
  std::string header;
  bool angled;
};

std::vector<Include> includes_of(const fs::path& src) {
  std::vector<Include> out;
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    while (std::getline(in, text)) {
      ++number;
      std::smatch m;
      if (std::regex_search(text, m, include)) out.push_back({relative, number, m[2], m[1] == "<"});
    }
  }
  return out;
}

// The project's folders: the first part of each header path that names one.
std::set<std::string> project_folders(const fs::path& src) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_directory()) out.insert(folder_of(fs::relative(entry.path(), src).generic_string() + "/"));
  return out;
}

// Every include that its file's row does not allow, one line each.
std::vector<std::string> breaches(const fs::path& src, const std::map<std::string, Rule>& rules) {
  const auto folders = project_folders(src);
  std::vector<std::string> out;
  for (const Include& inc : includes_of(src)) {
    const std::string mine = folder_of(inc.file);
    const auto rule = rules.find(mine);
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
    if (rule == rules.end()) {
      out.push_back(where + "the folder " + mine + " has no row in the table");
      continue;
    }
    const std::string theirs = folder_of(inc.header);
    const bool ours = !inc.angled && folders.count(theirs) > 0;
    if (ours) {
      if (theirs == mine || rule->second.everything || rule->second.folders.count(theirs)) continue;
      out.push_back(where + mine + " may not include " + inc.header);
      continue;
    }
    if (!inc.angled) continue;  // a header beside the file (the browser build's fill-ins)
    // A library: only those the wrapping folder names; the standard and system headers pass.
    static const std::vector<std::string> kWrapped = {"SDL", "fribidi", "sqlite3", "curl/", "nlohmann/", "emscripten", "hb"};
    bool wrapped = false;
    for (const auto& lib : kWrapped) wrapped = wrapped || inc.header.starts_with(lib);
    if (!wrapped || rule->second.everything) continue;
    bool allowed = false;
    for (const auto& lib : rule->second.libraries) allowed = allowed || inc.header.starts_with(lib);
    if (!allowed) out.push_back(where + mine + " may not include the library header <" + inc.header + ">");
  }
  return out;
}

TEST(IncludeRules, EveryIncludeFollowsTheArchitectureTable) {
  const auto rules = read_whitelist(kRoot / "docs" / "ARCHITECTURE.md");
  ASSERT_GT(rules.size(), 15u) << "the table of docs/ARCHITECTURE.md could not be read";
  std::string all;
  for (const auto& b : breaches(kRoot / "src", rules)) all += b + "\n";
  EXPECT_TRUE(all.empty()) << all;
}

// The check itself: a small tree with one include against the direction and one library
// header in the wrong folder is refused, line by line; its allowed includes pass.
TEST(IncludeRules, AnIncludeAgainstTheDirectionIsCaught) {
  const fs::path dir = fs::temp_directory_path() / ("souk-include-rules-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir / "match");
  fs::create_directories(dir / "screen");
  fs::create_directories(dir / "backends" / "sdl");
  std::ofstream(dir / "match" / "rules.h") << "#include \"screen/scene.h\"\n#include <vector>\n#include \"match/board.h\"\n";
  std::ofstream(dir / "screen" / "scene.h") << "#include \"match/rules.h\"\n#include <SDL.h>\n";
  std::ofstream(dir / "backends" / "sdl" / "window.cpp") << "#include <SDL.h>\n#include \"screen/scene.h\"\n";
  const auto rules = read_whitelist(kRoot / "docs" / "ARCHITECTURE.md");
  const auto found = breaches(dir, rules);
  fs::remove_all(dir);
  ASSERT_EQ(found.size(), 2u);
  const std::string both = found[0] + "\n" + found[1];
  EXPECT_NE(both.find("match/rules.h:1: match/ may not include screen/scene.h"), std::string::npos) << both;
  EXPECT_NE(both.find("screen/scene.h:2: screen/ may not include the library header <SDL.h>"), std::string::npos) << both;
}

}  // namespace
