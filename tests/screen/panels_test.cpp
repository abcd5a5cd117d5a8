// The game screen's panels are components the layout places: a game layout that leaves one out,
// places one twice, or puts one on the menu is refused at start with a message naming the file.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "screen/layout.h"
#include "support/harness.h"

namespace souk {
namespace {

using nlohmann::json;
using testing::Harness;

// SOUK_ASSET_DIR has to be defined by the build as a string; the cases start from the shipped
// layouts found beneath it.
const std::string kLayoutDir = std::string(SOUK_ASSET_DIR) + "/layout";

// Parses the file anew on each call, so a caller can edit its copy without touching another case.
// A file that can't be opened leaves the text empty, and json::parse throws on that instead of
// returning an empty layout.
json read_layout(const std::string& file) {
  std::ifstream in(kLayoutDir + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Searches depth first, a parent before its children, and returns the first element with that name
// or nullptr. The pointer leads into the caller's document, so writing through it edits that
// document, and it lasts only as long as the document does.
json* find_element(json& j, const std::string& name) {
  if (j.is_object() && j.value("name", "") == name) return &j;
  if (!j.is_object() || !j.contains("children")) return nullptr;
  for (auto& child : j["children"])
    if (json* found = find_element(child, name)) return found;
  return nullptr;
}

// The message of the LayoutError that starting an application over the two layouts raises, or
// "" when it starts.
std::string start_message(const json& menu, const json& game, const std::string& case_name) {
  namespace fs = std::filesystem;
  std::string dir_name = case_name;
  // Case names contain spaces, so "second city dialog" becomes second_city_dialog. The cast
  // matters because isalnum is undefined for negative char values.
  for (char& ch : dir_name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  const fs::path dir = fs::path(::testing::TempDir()) / ("souk_panels_" + dir_name);
  fs::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so both files are fully
  // written before the Harness reads the directory.
  std::ofstream(dir / "menu.json", std::ios::binary) << menu.dump(2);
  std::ofstream(dir / "game.json", std::ios::binary) << game.dump(2);
  try {
    // Only LayoutError is turned into a message; another exception type escapes and fails the
    // test.
    Harness h(dir.string());
  } catch (const LayoutError& e) {
    return e.what();
  }
  return "";
}

struct PanelCase {
  const char* element;
  const char* component;
};

const PanelCase kPanels[] = {
    {"CountryDialogPanel", "z_city_dialog"}, {"Panelsell", "z_sell_panel"},
    {"prisonpanel", "z_prison_dialog"},      {"result_panel", "z_result_panel"},
    {"panelexit", "z_exit_dialog"},
};

TEST(GamePanels, EachSitsOnItsPanelInTheShippedLayout) {
  json game = read_layout("game.json");
  for (const PanelCase& c : kPanels) {
    // ASSERT rather than EXPECT, since the next line dereferences the pointer.
    const json* e = find_element(game["root"], c.element);
    ASSERT_NE(e, nullptr) << c.element;
    EXPECT_EQ(e->value("component", ""), c.component) << c.element;
  }
}

TEST(GamePanels, ALayoutWithoutOneIsRefusedNamingTheFileThePanelAndItsComponent) {
  const json menu = read_layout("menu.json");
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.component);
    json game = read_layout("game.json");
    // Only the component key goes; the element itself stays, so the refusal is about the missing
    // component and not a missing element.
    find_element(game["root"], c.element)->erase("component");
    const std::string message = start_message(menu, game, std::string("without ") + c.component);
    // rfind with position 0 can match only at the start, which makes this a "begins with" check.
    EXPECT_EQ(message.rfind("game.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(std::string(c.element) + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(c.component), std::string::npos) << message;
  }
}

TEST(GamePanels, ASecondOneOfAKindIsRefused) {
  json game = read_layout("game.json");
  (*find_element(game["root"], "cou_txttitle"))["component"] = "z_city_dialog";
  const std::string message = start_message(read_layout("menu.json"), game, "second city dialog");
  EXPECT_EQ(message.rfind("game.json: cou_txttitle: ", 0), 0u) << message;
  EXPECT_NE(message.find("z_city_dialog"), std::string::npos) << message;
}

TEST(GamePanels, OneOnTheMenuIsRefused) {
  json menu = read_layout("menu.json");
  // The game layout is left as shipped, so the menu.json prefix shows that the refusal comes from
  // the menu's root.
  menu["root"]["component"] = "z_exit_dialog";
  const std::string message =
      start_message(menu, read_layout("game.json"), "exit dialog on the menu");
  EXPECT_EQ(message.rfind("menu.json: ", 0), 0u) << message;
}

}  // namespace
}  // namespace souk
