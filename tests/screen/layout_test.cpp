// The layout loader's refusals, and the shipped layouts of both screens: they load, their tokens
// stand on their tiles, the panels are stacked as the modal rule needs them.
#include "screen/layout.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "screen/board_places.h"
#include "support/harness.h"

namespace souk {
namespace {

using nlohmann::json;
using testing::Harness;

const std::string kLayoutDir = std::string(SOUK_ASSET_DIR) + "/layout";

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The element object called `name` anywhere under `j`, or null.
json* find_element(json& j, const std::string& name) {
  if (j.is_object() && j.value("name", "") == name) return &j;
  if (!j.is_object() || !j.contains("children")) return nullptr;
  for (auto& child : j["children"])
    if (json* found = find_element(child, name)) return found;
  return nullptr;
}

// Removes the element called `name` (with its children) from under `j`.
bool remove_element(json& j, const std::string& name) {
  if (!j.is_object() || !j.contains("children")) return false;
  auto& kids = j["children"];
  for (auto it = kids.begin(); it != kids.end(); ++it) {
    if (it->value("name", "") == name) {
      kids.erase(it);
      return true;
    }
    if (remove_element(*it, name)) return true;
  }
  return false;
}

// Puts `extra` beside the element called `name` under `j`.
bool insert_after(json& j, const std::string& name, const json& extra) {
  if (!j.is_object() || !j.contains("children")) return false;
  auto& kids = j["children"];
  for (auto it = kids.begin(); it != kids.end(); ++it) {
    if (it->value("name", "") == name) {
      kids.insert(it + 1, extra);
      return true;
    }
    if (insert_after(*it, name, extra)) return true;
  }
  return false;
}

// --- damaged layouts ---

enum class Stage { Load, Start };  // refused by the loader, or when the screen is built

struct DamageCase {
  const char* what;
  Stage stage;
  std::function<std::string(json&)> damage;  // edits the document, or returns replacement text
  const char* element;  // the message is about it ("name: ..."); "" for none
};

json& el(json& doc, const std::string& name) {
  json* e = find_element(doc["root"], name);
  if (!e) throw std::logic_error("the shipped game layout has no " + name);
  return *e;
}

// A game layout whose elements nest `depth` deep, each the only child of the one before:
// n1 (the root), n2, ... n<depth>.
std::string nest(int depth) {
  std::string text = R"({"screen": 1, "controller": "Scene", "root": )";
  for (int i = 1; i <= depth; ++i) text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 1; i <= depth; ++i) text += "]}";
  return text + "}";
}

const DamageCase kDamage[] = {
    // Sizes a window would have to draw: a picture of 100000 x 100000, a text of a megabyte.
    {"huge rect", Stage::Load,
     [](json& doc) {
       el(doc, "countryimg")["rect"] = json::array({0, 0, 100000, 100000});
       return std::string();
     },
     "countryimg"},
    {"rect far off the canvas", Stage::Load,
     [](json& doc) {
       el(doc, "txtOil")["rect"] = json::array({-1e9, 0, 10, 10});
       return std::string();
     },
     "txtOil"},
    {"negative width", Stage::Load,
     [](json& doc) {
       el(doc, "txtOil")["rect"] = json::array({0, 0, -5, 10});
       return std::string();
     },
     "txtOil"},
    {"huge font", Stage::Load,
     [](json& doc) {
       el(doc, "txtOil")["label"]["size"] = 100000;
       return std::string();
     },
     "txtOil"},
    {"zero font", Stage::Load,
     [](json& doc) {
       el(doc, "txtOil")["label"]["size"] = 0;
       return std::string();
     },
     "txtOil"},
    {"megabyte label", Stage::Load,
     [](json& doc) {
       el(doc, "txtOil")["label"]["text"] = std::string(1 << 20, 'x');
       return std::string();
     },
     "txtOil"},
    {"huge radius", Stage::Load,
     [](json& doc) {
       el(doc, "PlayPanel")["style"]["radius"] = 1e7;
       return std::string();
     },
     "PlayPanel"},
    {"huge canvas", Stage::Load,
     [](json& doc) {
       doc["canvas"] = json::array({100000, 960});
       return std::string();
     },
     ""},
    {"malformed JSON", Stage::Load,
     [](json& doc) {
       const std::string text = doc.dump();
       return text.substr(0, text.size() - 1);
     },
     ""},
    {"default on an element that is no control", Stage::Load,
     [](json& doc) {
       el(doc, "txt_mymoney")["default"] = true;
       return std::string();
     },
     "txt_mymoney"},
    {"duplicate name", Stage::Load,
     [](json& doc) {
       el(doc, "txtOil")["name"] = "txt_mymoney";
       return std::string();
     },
     "txt_mymoney"},
    {"unknown key", Stage::Load,
     [](json& doc) {
       el(doc, "btn_play")["colour"] = "red";
       return std::string();
     },
     "btn_play"},
    {"unknown key inside a label", Stage::Load,
     [](json& doc) {
       el(doc, "txtbtnplay")["label"]["colour"] = "red";
       return std::string();
     },
     "txtbtnplay"},
    {"list with a gap", Stage::Load,
     [](json& doc) {
       el(doc, "lbls[7]")["name"] = "lbls[26]";
       return std::string();
     },
     "lbls[7]"},
    {"colour out of range", Stage::Load,
     [](json& doc) {
       el(doc, "lbls[3]")["tint"] = json::array({255, 255, 255, 256});
       return std::string();
     },
     "lbls[3]"},
    {"colour of three values", Stage::Load,
     [](json& doc) {
       el(doc, "CountryDialogPanel")["style"]["fill"] = json::array({10, 20, 30});
       return std::string();
     },
     "CountryDialogPanel"},
    {"element the controller needs is missing", Stage::Start,
     [](json& doc) {
       remove_element(doc["root"], "txtOil");
       return std::string();
     },
     "txtOil"},
    {"list one entry short", Stage::Start,
     [](json& doc) {
       remove_element(doc["root"], "imgs_of_players[4]");
       return std::string();
     },
     "imgs_of_players[4]"},
    {"list one entry long", Stage::Start,
     [](json& doc) {
       json extra = el(doc, "Players[5]");
       extra["name"] = "Players[6]";
       insert_after(doc["root"], "Players[5]", extra);
       return std::string();
     },
     "Players"},
    {"picture list of the wrong length", Stage::Start,
     [](json& doc) {
       doc["pictures"]["dice_Sprites"].erase(5);
       return std::string();
     },
     "dice_Sprites"},
    {"unknown operation", Stage::Start,
     [](json& doc) {
       el(doc, "cou_btnbuy")["control"] = "Buy_country";
       return std::string();
     },
     "cou_btnbuy"},
    {"a heading smaller than its lines", Stage::Load,
     [](json& doc) {
       el(doc, "txt_result")["label"]["heading"] = 0.5;
       return std::string();
     },
     "txt_result"},
    {"a heading of no size", Stage::Load,
     [](json& doc) {
       el(doc, "txt_result")["label"]["heading"] = 40;
       return std::string();
     },
     "txt_result"},
    // Nests and numbers beyond what the loader's reads can hold: as they were read, a nest
    // without end took the stack, an index beyond an int ended the program with "stoi", and a
    // number beyond an int wrapped into range or converted with undefined behaviour.
    {"a nest without end", Stage::Load, [](json&) { return nest(30000); }, "n65"},
    {"a list index beyond an int", Stage::Load,
     [](json& doc) {
       el(doc, "lbls[7]")["name"] = "lbls[99999999999]";
       return std::string();
     },
     "lbls[99999999999]"},
    {"a screen number beyond an int", Stage::Load,
     [](json& doc) {
       doc["screen"] = 9e133;
       return std::string();
     },
     "screen"},
    {"a screen number that wraps to the game's", Stage::Load,
     [](json& doc) {
       doc["screen"] = std::uint64_t{4294967297};
       return std::string();
     },
     "screen"},
    {"a token's seat beyond an int", Stage::Load,
     [](json& doc) {
       el(doc, "Players[0]")["token"]["seat"] = 1e300;
       return std::string();
     },
     "Players[0]"},
    {"a token's seat that wraps to a seat", Stage::Load,
     [](json& doc) {
       el(doc, "Players[2]")["token"]["seat"] = std::uint64_t{4294967298};
       return std::string();
     },
     "Players[2]"},
    {"a token's seat with a fraction", Stage::Load,
     [](json& doc) {
       el(doc, "Players[1]")["token"]["seat"] = 1.5;
       return std::string();
     },
     "Players[1]"},
    {"a token facing beyond a float", Stage::Load,
     [](json& doc) {
       el(doc, "Players[0]")["token"]["facing"] = 1e300;
       return std::string();
     },
     "Players[0]"},
    {"a colour's part that wraps into range", Stage::Load,
     [](json& doc) {
       el(doc, "lbls[3]")["tint"] = json::array({255, 255, 255, std::uint64_t{4294967551}});
       return std::string();
     },
     "lbls[3]"},
    {"a board scale beyond a float", Stage::Load,
     [](json& doc) {
       doc["board"]["scale"] = -1e300;
       return std::string();
     },
     "the board's scale"},
    {"a mute control without its muted mark", Stage::Start,
     [](json& doc) {
       el(doc, "btn_mute")["children"] = json::array();
       return std::string();
     },
     "btn_mute_muted"},
};

std::string damaged_game_layout(const DamageCase& c) {
  json doc = json::parse(read_text(kLayoutDir + "/game.json"));
  const std::string replacement = c.damage(doc);
  return replacement.empty() ? doc.dump(2) : replacement;
}

// Builds an application over a layout directory holding the shipped menu and `game_text`.
void start_with_game_layout(const std::string& game_text, const std::string& case_name) {
  namespace fs = std::filesystem;
  std::string dir_name = case_name;
  for (char& ch : dir_name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  const fs::path dir = fs::path(::testing::TempDir()) / ("souk_layout_" + dir_name);
  fs::create_directories(dir);
  fs::copy_file(kLayoutDir + "/menu.json", dir / "menu.json", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "game.json", std::ios::binary) << game_text;
  Harness h(dir.string());
}

TEST(DamagedLayout, IsRefusedWithAMessageNamingTheFileAndTheElement) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.what);
    const std::string text = damaged_game_layout(c);
    std::string message;
    if (c.stage == Stage::Load) {
      try {
        LayoutLoader::load_text(text, "/somewhere/game.json");
        ADD_FAILURE() << "the loader accepted it";
      } catch (const LayoutError& e) {
        message = e.what();
      }
    } else {
      ASSERT_NO_THROW(LayoutLoader::load_text(text, "game.json")) << "the damage should load";
      try {
        start_with_game_layout(text, c.what);
        ADD_FAILURE() << "the application started";
      } catch (const LayoutError& e) {
        message = e.what();
      }
    }
    EXPECT_EQ(message.rfind("game.json: ", 0), 0u) << message;
    if (*c.element) {
      EXPECT_NE(message.find(std::string(c.element) + ": "), std::string::npos) << message;
    }
  }
}

static_assert(LayoutLoader::kMaxDepth == 64, "the nest without end is refused at its element n65");

TEST(DamagedLayout, ElementsNestAsDeepAsTheBoundAndNoDeeper) {
  EXPECT_NO_THROW(LayoutLoader::load_text(nest(LayoutLoader::kMaxDepth), "game.json"));
  try {
    LayoutLoader::load_text(nest(LayoutLoader::kMaxDepth + 1), "game.json");
    ADD_FAILURE() << "the loader accepted a nest one deeper than its bound";
  } catch (const LayoutError& e) {
    EXPECT_EQ(std::string(e.what()), "game.json: n65: nested deeper than 64 elements");
  }
}

// The refusal quotes what it read, a long text cut short, so that a person can find it.
TEST(DamagedLayout, ANumberOutOfItsRangeIsQuotedInTheMessage) {
  const struct {
    const char* what;
    std::function<void(json&)> damage;
    std::string message;
  } cases[] = {
      {"a screen beyond an int", [](json& doc) { doc["screen"] = 9e133; },
       "game.json: screen: 9e+133 is not a whole number from 0 to 999"},
      {"a seat as a long text",
       [](json& doc) { el(doc, "Players[0]")["token"]["seat"] = std::string(100, 'x'); },
       "game.json: Players[0]: a token's seat: \"" + std::string(39, 'x') +
           "... is not a whole number from 0 to 5"},
      {"a facing as a list", [](json& doc) { el(doc, "Players[0]")["token"]["facing"] = json::array(); },
       "game.json: Players[0]: a token's facing: an array is not a number from -1000000 to 1000000"},
      {"an index beyond an int", [](json& doc) { el(doc, "lbls[7]")["name"] = "lbls[99999999999]"; },
       "game.json: lbls[99999999999]: a list index is at most 2147483647"},
  };
  for (const auto& c : cases) {
    json doc = json::parse(read_text(kLayoutDir + "/game.json"));
    c.damage(doc);
    try {
      LayoutLoader::load_text(doc.dump(), "game.json");
      ADD_FAILURE() << c.what << ": the loader accepted it";
    } catch (const LayoutError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
  }
}

// --- rows read from the right ---

// A panel at x 100 holding a row "r" (a, with a label inside it, and b), and c beside them in
// no row: in the right-to-left interface a and b swap sides within the span 10..170 they cover.
const char* kRowLayout = R"({"screen": 1, "controller": "Scene", "canvas": [540, 960], "root":
  {"name": "root", "rect": [0, 0, 540, 960], "children": [
    {"name": "panel", "rect": [100, 0, 300, 100], "children": [
      {"name": "a", "mirror": "r", "rect": [10, 0, 50, 40], "children": [
        {"name": "a_text", "rect": [5, 5, 40, 30], "label": {"text": "A"}}]},
      {"name": "b", "mirror": "r", "rect": [70, 0, 100, 40], "label": {"text": "B", "align": "left"}},
      {"name": "c", "rect": [200, 0, 60, 40], "label": {"text": "C", "align": "left"}}]}]}})";

TEST(MirroredRows, SwapSidesWithinTheirSpanAndComeBackExactly) {
  const Layout layout = LayoutLoader::load_text(kRowLayout, "rows.json");
  ElementTree& tree = *layout.tree;
  const ElementTree::Geometry as_laid_out = tree.geometry();
  const auto x = [&](const char* name) { return tree.find(name)->rect.x; };

  tree.set_right_to_left(true);
  EXPECT_EQ(x("a"), 100 + 120);
  EXPECT_EQ(x("a_text"), 100 + 125) << "a descendant goes with its element";
  EXPECT_EQ(x("b"), 100 + 10);
  EXPECT_EQ(tree.find("b")->style.align, Align::Right);
  EXPECT_TRUE(tree.find("b")->style.align_fixed);
  EXPECT_EQ(x("c"), 100 + 200) << "an element in no row stays";
  EXPECT_EQ(tree.find("c")->style.align, Align::Left);
  // The geometry handed on (to another shape's switch) is the layout's own, read left to right.
  const ElementTree::Geometry g = tree.geometry();
  for (std::size_t i = 0; i < g.elements.size(); ++i) {
    EXPECT_EQ(g.elements[i].first.x, as_laid_out.elements[i].first.x) << tree.elements()[i]->name();
    EXPECT_EQ(g.elements[i].second.align, as_laid_out.elements[i].second.align) << tree.elements()[i]->name();
  }

  // Taking a shape while reading from the right mirrors that shape's places.
  ElementTree::Geometry moved = as_laid_out;
  for (auto& [rect, style] : moved.elements)
    if (&rect != &moved.elements[0].first) rect.y += 7;
  ASSERT_TRUE(tree.take_shape(moved));
  EXPECT_EQ(x("a"), 100 + 120);
  EXPECT_EQ(tree.find("a")->rect.y, 7);

  tree.set_right_to_left(false);
  for (std::size_t i = 0; i < tree.elements().size(); ++i) {
    const Element& e = *tree.elements()[i];
    EXPECT_EQ(e.rect.x, as_laid_out.elements[i].first.x) << e.name();
    EXPECT_EQ(e.style.align, as_laid_out.elements[i].second.align) << e.name();
    EXPECT_FALSE(e.style.align_fixed) << e.name();
  }
}

// A copy holds what the tree holds, and is a tree of its own.
TEST(TreeCopy, HoldsTheSameElementsAndChangesApart) {
  const Layout game = LayoutLoader::load_file(kLayoutDir + "/game.json");
  Layout copy{game.screen, game.controller, game.tree->copy()};
  EXPECT_NO_THROW(LayoutLoader::check_same_elements(copy, game));
  const ElementTree::Geometry a = game.tree->geometry(), b = copy.tree->geometry();
  ASSERT_EQ(a.elements.size(), b.elements.size());
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    EXPECT_EQ(a.elements[i].first.x, b.elements[i].first.x);
    EXPECT_EQ(a.elements[i].first.h, b.elements[i].first.h);
    EXPECT_EQ(a.elements[i].second.font_size, b.elements[i].second.font_size);
  }
  EXPECT_EQ(a.board_origin.x, b.board_origin.x);
  EXPECT_EQ(copy.tree->picture_list("dice_Sprites"), game.tree->picture_list("dice_Sprites"));
  EXPECT_FALSE(copy.tree->picture_list("dice_Sprites").empty());
  Element& token = *copy.tree->find("Players[2]");
  ASSERT_NE(token.token(), nullptr);
  EXPECT_EQ(copy.tree->find(token.parent()->name()), token.parent()) << "parents are the copy's own";

  token.move_body(Vec2{1, 2});
  copy.tree->step_physics();
  EXPECT_EQ(token.token()->position.x, 1) << "the copy's physics step carries its own tokens";
  copy.tree->find("btn_play")->hide();
  EXPECT_TRUE(game.tree->find("btn_play")->shown());
  EXPECT_NE(game.tree->find("Players[2]")->token()->position.x, 1);
}

// --- the shipped layouts ---

TEST(ShippedLayouts, LoadAsTheirScreens) {
  const Layout menu = LayoutLoader::load_file(kLayoutDir + "/menu.json");
  EXPECT_EQ(menu.screen, 0);
  EXPECT_EQ(menu.controller, "MainMenu");
  const Layout game = LayoutLoader::load_file(kLayoutDir + "/game.json");
  EXPECT_EQ(game.screen, 1);
  EXPECT_EQ(game.controller, "Scene");
}

TEST(ShippedLayouts, GameScreenOpensOnANewMatch) {
  Harness h;
  h.start_match();
  EXPECT_EQ(h.text("txt_mymoney"), "300");
  EXPECT_TRUE(h.shown("PlayPanel"));
  EXPECT_FALSE(h.shown("loadingpanel"));
}

// Every element lies inside its parent (the root inside the canvas), so that relative rects
// that went wrong show up here rather than as a stray panel on screen.
TEST(ShippedLayouts, EveryElementLiesInsideItsParent) {
  for (const char* file : {"/menu.json", "/game.json"}) {
    const Layout layout = LayoutLoader::load_file(kLayoutDir + file);
    const Vec2 canvas = layout.tree->canvas_size();
    for (const auto& e : layout.tree->elements()) {
      if (e->rect.w == 0 && e->rect.h == 0) continue;  // carriers of sound or components
      const Rect outer = e->parent() ? e->parent()->rect : Rect{0, 0, canvas.x, canvas.y};
      EXPECT_TRUE(e->rect.x >= outer.x && e->rect.y >= outer.y &&
                  e->rect.x + e->rect.w <= outer.x + outer.w &&
                  e->rect.y + e->rect.h <= outer.y + outer.h)
          << file << ": " << e->name();
    }
  }
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Toasts come several a second during the computer turns: they must leave the play control and
// the squares of the board's bottom row (where every match starts) in view.
TEST(ShippedGameLayout, ToastsCoverNeitherThePlayControlNorTheBottomRow) {
  const Layout layout = LayoutLoader::load_file(kLayoutDir + "/game.json");
  const ElementTree& tree = *layout.tree;
  const Rect toast = tree.find("taostpanel")->rect;
  const char* kept_clear[] = {"btn_play", "PlayPanel", "imgs[0]", "imgs[22]", "imgs[23]", "imgs[24]", "imgs[25]"};
  for (const char* name : kept_clear) EXPECT_FALSE(overlap(toast, tree.find(name)->rect)) << name;
}

// The banner advert is drawn over the strip at the top of either screen: nothing that can be
// pressed and no framed part of the screen lies beneath it.
TEST(ShippedLayouts, TheBannerStripCoversNoControlAndNoFrame) {
  for (const char* file : {"/menu.json", "/game.json"}) {
    const Layout layout = LayoutLoader::load_file(kLayoutDir + file);
    const Element* strip = layout.tree->find("banner_slot");
    ASSERT_NE(strip, nullptr) << file;
    for (const auto& e : layout.tree->elements()) {
      if (e.get() == strip || e.get() == layout.tree->root() || e->rect.w == 0) continue;
      const bool whole_screen = e->rect.w >= 540 && e->rect.h >= 960;  // a dimming cover
      if (whole_screen || !overlap(e->rect, strip->rect)) continue;
      EXPECT_FALSE(e->is_control()) << file << ": " << e->name();
      EXPECT_FALSE(e->style.border.has_value()) << file << ": " << e->name();
    }
  }
}

TEST(ShippedGameLayout, EveryLaneOfEverySquareLandsOnItsTile) {
  const Layout layout = LayoutLoader::load_file(kLayoutDir + "/game.json");
  const ElementTree& tree = *layout.tree;
  for (int square = 0; square < kSquares; ++square) {
    const Rect tile = tree.find("imgs[" + std::to_string(square) + "]")->rect;
    for (int seat : {0, 1}) {
      const auto place = square_place(seat, square);
      ASSERT_TRUE(place);
      const Vec2 p = tree.board_to_canvas(place->at);
      // A token of about 24 px stands wholly on the tile.
      for (Vec2 corner : {Vec2{p.x - 12, p.y - 12}, Vec2{p.x + 12, p.y + 12}})
        EXPECT_TRUE(tile.contains(corner)) << "square " << square << " seat " << seat << " at ("
                                           << p.x << ", " << p.y << ")";
    }
  }
}

TEST(ShippedGameLayout, TokensStartOnTheStartSquareInTheirLanes) {
  const Layout layout = LayoutLoader::load_file(kLayoutDir + "/game.json");
  for (int seat = 0; seat < kSeats; ++seat) {
    const Token* token = layout.tree->find("Players[" + std::to_string(seat) + "]")->token();
    ASSERT_NE(token, nullptr);
    const Vec2 start = square_place(seat, 0)->at;
    EXPECT_EQ(token->seat, seat);
    EXPECT_FLOAT_EQ(token->position.x, start.x) << seat;
    EXPECT_FLOAT_EQ(token->position.y, start.y) << seat;
    EXPECT_EQ(token->facing, 0.0f);
  }
}

// Texts written through the text rule need the shaping component for the Arabic interface;
// number labels must not have one, or they would keep showing the layout's text.
TEST(ShippedGameLayout, ShapingComponentsSitOnTextLabelsOnly) {
  const Layout layout = LayoutLoader::load_file(kLayoutDir + "/game.json");
  const char* shaped[] = {"txtbtnplay", "cou_txtbuy", "cou_txtsell", "cou_txtpassturn",
                          "txt_btnsellinpanel", "cou_txtheadrevenue", "txt_closeluck", "txtmustpay",
                          "txt_btnlose_force", "txt_btnpay_force", "txt_btnwatchad_force",
                          "txt_btnopensellpan_force", "txt_roulo", "prisontxt", "prisonbtnleave",
                          "prisonbtnlose", "txtexit", "txtbtn_exit", "txtbtnsaveand_exit",
                          "txtbtnstayno_exit", "txt_result", "txtresult_exit", "txtresult_restart",
                          "cou_txttitle", "txt_luck_head", "txt_luck_content", "txttitlesell",
                          "txttoast"};
  const char* numbers[] = {"txt_mymoney", "txt_myassets", "txt_myscore", "txt_highscore", "txtOil",
                           "cou_txtprice", "cou_txtrevenue", "txtworth", "txtlogdiamond"};
  for (const char* name : shaped) EXPECT_TRUE(layout.tree->find(name)->has_shaping()) << name;
  for (const char* name : numbers) EXPECT_FALSE(layout.tree->find(name)->has_shaping()) << name;
  for (int i = 0; i < kSeats - 1; ++i) {
    const std::string n = "[" + std::to_string(i) + "]";
    EXPECT_FALSE(layout.tree->find("txt_playersMoney" + n)->has_shaping()) << i;
    EXPECT_FALSE(layout.tree->find("txt_playersAssets" + n)->has_shaping()) << i;
  }
}

// --- the modal rule on the shipped game screen ---

TEST(ShippedGameLayout, PlayControlIsCoveredWhileTheScreenIsLoading) {
  Harness h;
  h.press("btn_start");
  ASSERT_TRUE(h.shown("loadingpanel"));
  ElementTree& tree = h.app->screen()->tree();
  Element& play = h.element("btn_play");
  ASSERT_TRUE(play.shown_in_hierarchy());
  EXPECT_FALSE(tree.can_press(play));
  h.wait(0.2);
  ASSERT_FALSE(h.shown("loadingpanel"));
  EXPECT_TRUE(tree.can_press(play));
}

struct ModalCase {
  std::vector<const char*> shown;  // shown on top of a freshly dealt match
  const char* control;
  bool pressable;
};

TEST(ShippedGameLayout, ModalPanelsCoverWhatLiesBeneathThem) {
  const ModalCase cases[] = {
      {{}, "btn_play", true},
      {{"taostpanel", "logdiamondPanel"}, "btn_play", true},  // notices never block
      {{"img_mask_rand"}, "btn_play", false},                 // the roll on display
      {{"loadingpanel"}, "btn_play", false},
      {{"CountryDialogPanel"}, "btn_play", false},
      {{"CountryDialogPanel"}, "cou_btnpassturn", true},
      {{"CountryDialogPanel", "taostpanel"}, "cou_btnbuy", true},
      {{"CountryDialogPanel", "panelexit"}, "cou_btnpassturn", false},
      {{"CountryDialogPanel", "panelexit"}, "btn_stay", true},
      {{"forcepayPanel", "Panelsell"}, "btn_lose_force", false},  // sell panel opened from it
      {{"forcepayPanel", "Panelsell"}, "btn_closesell", true},
      {{"prisonpanel"}, "btn_prisonlose", true},
      {{"result_panel", "loadingpanel"}, "btn_result_restart", false},
      {{"loadingpanel", "panelexit"}, "btn_saveexit", true},
      {{"panelexit", "panelchknet"}, "btn_exit", false},
  };
  // In every shape of the layouts: the rule is the tree's, the middle is the shape's.
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  for (const LayoutShape& shape : shapes.all()) {
    for (const ModalCase& c : cases) {
      std::string shown;
      for (const char* s : c.shown) shown += std::string(s) + " ";
      SCOPED_TRACE(shape.name + ": " + shown + "-> " + c.control);
      Harness h;
      ASSERT_TRUE(h.app->set_shape(shape.name));
      h.start_match();
      for (const char* s : c.shown) h.element(s).show();
      ElementTree& tree = h.app->screen()->tree();
      Element& control = h.element(c.control);
      ASSERT_TRUE(control.shown_in_hierarchy());
      EXPECT_EQ(tree.can_press(control), c.pressable);
      // A click at the control's middle follows the same rule; its caption does not catch it.
      const Vec2 middle{control.rect.x + control.rect.w / 2, control.rect.y + control.rect.h / 2};
      EXPECT_EQ(tree.control_at(middle) == &control, c.pressable);
    }
  }
}

}  // namespace
}  // namespace souk
