// The layouts' shapes: the list of shapes and the window each is for, a shape's geometry laid
// over its screen's structure, the check that every shape of a screen holds the same elements, a
// screen taking another shape's geometry in place, and the shipped shapes themselves (inside their canvas, every control pressed where it is drawn, text
// large enough and bands narrow enough at the windows they are for).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/screens.h"
#include "screen/board_places.h"
#include "screen/layout.h"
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

json* find_element(json& j, const std::string& name) {
  if (j.is_object() && j.value("name", "") == name) return &j;
  if (!j.is_object() || !j.contains("children")) return nullptr;
  for (auto& child : j["children"])
    if (json* found = find_element(child, name)) return found;
  return nullptr;
}

json& el(json& doc, const std::string& name) {
  json* e = find_element(doc["root"], name);
  if (!e) throw std::logic_error("no element " + name);
  return *e;
}

std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const LayoutError& e) {
    return e.what();
  }
  return "";
}

// --- the list of shapes ---

struct ManifestCase {
  const char* what;
  const char* text;
  const char* names;  // the message names this ("" for nothing in particular)
};

TEST(LayoutShapes, AManifestThatCannotBeUsedIsRefusedNamingTheFileAndTheShape) {
  const ManifestCase cases[] = {
      {"malformed JSON", "{\"shapes\": [", ""},
      {"no shapes", "{\"shapes\": []}", ""},
      {"not a list", "{\"shapes\": {}}", ""},
      {"a shape without a name", "{\"shapes\": [{\"files\": {\"menu\": \"m.json\"}}]}", ""},
      {"a name twice",
       "{\"shapes\": [{\"name\": \"a\", \"files\": {\"menu\": \"m.json\"}}, {\"name\": \"a\", "
       "\"from_aspect\": 1, \"files\": {\"menu\": \"n.json\"}}]}",
       "a: "},
      {"two shapes from one aspect",
       "{\"shapes\": [{\"name\": \"a\", \"files\": {\"menu\": \"m.json\"}}, {\"name\": \"b\", "
       "\"files\": {\"menu\": \"n.json\"}}]}",
       "b: "},
      {"a negative aspect", "{\"shapes\": [{\"name\": \"a\", \"from_aspect\": -1, \"files\": {\"menu\": \"m.json\"}}]}", "a: "},
      {"no files", "{\"shapes\": [{\"name\": \"a\"}]}", "a: "},
      {"a file outside the folder", "{\"shapes\": [{\"name\": \"a\", \"files\": {\"menu\": \"../m.json\"}}]}", "a: "},
      {"an unknown key", "{\"shapes\": [{\"name\": \"a\", \"form_aspect\": 1, \"files\": {\"menu\": \"m.json\"}}]}", "a: "},
  };
  for (const ManifestCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = message_of([&] { LayoutShapes::parse(c.text, "/x/shapes.json"); });
    EXPECT_EQ(message.rfind("shapes.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.names), std::string::npos) << message;
  }
}

TEST(LayoutShapes, WithoutAManifestThereIsThePortraitShapeAlone) {
  const LayoutShapes shapes = LayoutShapes::load(::testing::TempDir());
  ASSERT_EQ(shapes.all().size(), 1u);
  EXPECT_EQ(shapes.default_shape().name, "portrait");
  EXPECT_EQ(shapes.for_window(2560, 1080).name, "portrait");
  EXPECT_EQ(shapes.default_shape().files.at("game"), "game.json");
}

struct WindowCase {
  int w, h;
  const char* shape;
};

TEST(ShippedShapes, EachWindowGetsTheShapeMadeForIt) {
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  EXPECT_EQ(shapes.default_shape().name, "portrait");
  const WindowCase cases[] = {
      {540, 960, "portrait"},  {360, 640, "portrait"},  {800, 700, "portrait"},
      {1000, 1000, "portrait"}, {390, 844, "tall"},     {1080, 2400, "tall"},
      {1024, 768, "landscape"}, {1280, 720, "landscape"}, {1920, 1080, "landscape"},
      {1920, 1200, "landscape"}, {2560, 1080, "wide"},  {844, 390, "wide"},
      {3440, 1440, "wide"},    {540, 55, "wide"},       {0, 0, "portrait"},
  };
  for (const WindowCase& c : cases)
    EXPECT_EQ(shapes.for_window(static_cast<float>(c.w), static_cast<float>(c.h)).name, c.shape)
        << c.w << " x " << c.h;
}

// --- a shape's geometry over the structure ---

constexpr const char* kStructure = R"({"screen": 0, "controller": "MainMenu", "canvas": [100, 200],
  "root": {"name": "root", "rect": [0, 0, 100, 200], "style": {"fill": [1, 2, 3, 255]},
    "children": [
      {"name": "panel", "rect": [10, 20, 50, 60], "style": {"radius": 4, "fill": [9, 9, 9, 255]},
        "children": [
          {"name": "caption", "rect": [1, 2, 30, 10], "label": {"text": "Hi", "size": 12, "bold": true}},
          {"name": "cover"}]},
      {"name": "btn", "rect": [0, 100, 40, 40], "control": "go"}]}})";

TEST(ShapeGeometry, PlacesAndSizesAreLaidOverTheStructure) {
  const Layout layout = LayoutLoader::load_shape(kStructure, "/x/menu.json", R"({"shape_of": "menu.json",
      "canvas": [200, 100], "banner": [0, 0, 200, 20], "board": {"origin": [5, 6], "scale": 7},
      "elements": {"panel": {"rect": [100, 10, 80, 70], "radius": 8},
                   "caption": {"font_size": 20}}})", "/x/menu-wide.json");
  const ElementTree& tree = *layout.tree;
  EXPECT_EQ(tree.source_file(), "menu-wide.json");
  EXPECT_EQ(layout.controller, "MainMenu");
  EXPECT_EQ(tree.canvas_size().x, 200);
  ASSERT_TRUE(tree.banner_strip().has_value());
  EXPECT_EQ(tree.banner_strip()->w, 200);
  EXPECT_EQ(tree.board_to_canvas(Vec2{0, 0}).x, 5);
  const Element& panel = *tree.find("panel");
  EXPECT_EQ(panel.rect.x, 100);
  EXPECT_EQ(panel.rect.w, 80);
  EXPECT_EQ(panel.style.radius, 8);
  ASSERT_TRUE(panel.style.fill.has_value());
  EXPECT_EQ(panel.style.fill->r, 9) << "what the shape does not give stays the structure's";
  // A child's rect is relative to its parent, in the shape as in the structure; one without a
  // rect covers its parent where the shape put it.
  const Element& caption = *tree.find("caption");
  EXPECT_EQ(caption.rect.x, 101);
  EXPECT_EQ(caption.rect.y, 12);
  EXPECT_EQ(caption.style.font_size, 20);
  EXPECT_TRUE(caption.style.bold);
  EXPECT_EQ(caption.displayed_text(), "Hi");
  EXPECT_EQ(tree.find("cover")->rect.x, 100);
  EXPECT_EQ(tree.find("cover")->rect.h, 70);
  EXPECT_EQ(tree.find("btn")->rect.y, 100) << "an element the shape does not name is where the structure has it";
  EXPECT_EQ(tree.find("btn")->operation(), "go");
}

struct GeometryFault {
  const char* what;
  const char* shape;  // the geometry file over kStructure, as menu-wide.json
  const char* names;  // after "menu-wide.json: " at the start of the message
};

// A shape's file gives places and sizes of the structure's elements, and nothing else.
// A turned board takes board units to the canvas turned clockwise about the origin: up the
// board (y grows upward) runs across the canvas to the right after a quarter turn.
TEST(ShapeGeometry, ATurnedBoardMapsItsUnitsTurnedAboutTheOrigin) {
  struct Case {
    const char* turn;
    Vec2 right, up;  // where (1, 0) and (0, 1) land, from the origin (100, 50) at scale 10
  } cases[] = {{"", {10, 0}, {0, -10}},
               {R"(, "turn": 0)", {10, 0}, {0, -10}},
               {R"(, "turn": 90)", {0, 10}, {10, 0}},
               {R"(, "turn": 180)", {-10, 0}, {0, 10}},
               {R"(, "turn": 270)", {0, -10}, {-10, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("turn") + c.turn);
    const Layout layout = LayoutLoader::load_shape(
        kStructure, "/x/menu.json",
        std::string(R"({"shape_of": "menu.json", "board": {"origin": [100, 50], "scale": 10)") + c.turn + "}}",
        "/x/menu-wide.json");
    const ElementTree& tree = *layout.tree;
    for (const auto& [unit, want] : {std::pair{Vec2{1, 0}, c.right}, std::pair{Vec2{0, 1}, c.up}}) {
      const Vec2 got = tree.board_to_canvas(unit);
      EXPECT_FLOAT_EQ(got.x, 100 + want.x);
      EXPECT_FLOAT_EQ(got.y, 50 + want.y);
    }
    // The turn goes with the shape's geometry to a tree that takes it.
    const Layout plain = LayoutLoader::load_shape(kStructure, "/x/menu.json", R"({"shape_of": "menu.json"})",
                                                  "/x/menu-tall.json");
    ASSERT_TRUE(plain.tree->take_shape(tree.geometry()));
    EXPECT_EQ(plain.tree->board_quarter_turns(), tree.board_quarter_turns());
    EXPECT_FLOAT_EQ(plain.tree->board_to_canvas(Vec2{0, 1}).x, tree.board_to_canvas(Vec2{0, 1}).x);
    EXPECT_EQ(tree.copy()->board_quarter_turns(), tree.board_quarter_turns());
  }
}

TEST(ShapeGeometry, AShapeGivingMoreThanGeometryIsRefusedNamingItsFile) {
  const GeometryFault cases[] = {
      {"an element the structure lacks", R"({"shape_of": "menu.json", "elements": {"pannel": {"rect": [0, 0, 1, 1]}}})", "pannel: "},
      {"a control", R"({"shape_of": "menu.json", "elements": {"btn": {"control": "stop"}}})", "btn: "},
      {"a text", R"({"shape_of": "menu.json", "elements": {"caption": {"label": {"text": "Ho"}}}})", "caption: "},
      {"a shown flag", R"({"shape_of": "menu.json", "elements": {"panel": {"shown": false}}})", "panel: "},
      {"a colour", R"({"shape_of": "menu.json", "elements": {"panel": {"style": {"fill": [0, 0, 0, 255]}}}})", "panel: "},
      {"children", R"({"shape_of": "menu.json", "elements": {"panel": {"children": []}}})", "panel: "},
      {"a picture list", R"({"shape_of": "menu.json", "pictures": {"dice": ["a"]}})", ""},
      {"a tree", R"({"shape_of": "menu.json", "root": {"name": "root"}})", ""},
      {"another controller", R"({"shape_of": "menu.json", "controller": "Scene"})", ""},
      {"no structure named", R"({"elements": {"panel": {"rect": [0, 0, 1, 1]}}})", ""},
      {"another structure", R"({"shape_of": "game.json"})", ""},
      {"an element placed twice",
       R"({"shape_of": "menu.json", "elements": {"btn": {"rect": [0, 0, 1, 1]}, "btn": {"rect": [0, 0, 2, 2]}}})", "\"btn\""},
      {"a font size without a label", R"({"shape_of": "menu.json", "elements": {"btn": {"font_size": 20}}})", "btn: "},
      {"a place that is no object", R"({"shape_of": "menu.json", "elements": {"btn": [0, 0, 1, 1]}})", "btn: "},
      {"a rect out of bounds", R"({"shape_of": "menu.json", "elements": {"btn": {"rect": [0, 0, 99999, 1]}}})", "btn: "},
      {"a rect of three", R"({"shape_of": "menu.json", "elements": {"btn": {"rect": [0, 0, 1]}}})", "btn: "},
      {"a font size out of bounds", R"({"shape_of": "menu.json", "elements": {"caption": {"font_size": 0}}})", "caption: "},
      {"a canvas out of bounds", R"({"shape_of": "menu.json", "canvas": [0, 10]})", ""},
      {"a board turned less than a quarter",
       R"({"shape_of": "menu.json", "board": {"origin": [0, 0], "scale": 1, "turn": 45}})", ""},
      {"a board turned a whole turn", R"({"shape_of": "menu.json", "board": {"origin": [0, 0], "scale": 1, "turn": 360}})", ""},
      {"malformed JSON", R"({"shape_of": "menu.json", )", ""},
  };
  for (const GeometryFault& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message =
        message_of([&] { LayoutLoader::load_shape(kStructure, "/x/menu.json", c.shape, "/x/menu-wide.json"); });
    EXPECT_EQ(message.rfind(std::string("menu-wide.json: ") + c.names, 0), 0u) << message;
  }
}

// A fault of the structure that no shape placed is the structure's.
TEST(ShapeGeometry, AFaultOfTheStructureNamesTheStructure) {
  std::string structure = kStructure;
  structure.replace(structure.find("\"cover\"}"), 8, "\"cover\", \"rect\": [0, 0, 99999, 1]}");
  const std::string message = message_of([&] {
    LayoutLoader::load_shape(structure, "menu.json", R"({"shape_of": "menu.json", "elements": {"btn": {"rect": [0, 0, 1, 1]}}})",
                             "menu-wide.json");
  });
  EXPECT_EQ(message.rfind("menu.json: cover: ", 0), 0u) << message;
}

// From a file, the structure is read beside the shape's file, named by a file name only; a
// geometry file is no structure of its own.
TEST(ShapeGeometry, AShapeFileReadsItsStructureFromItsOwnFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "souk_shape_geometry";
  fs::remove_all(dir);
  fs::create_directories(dir / "inner");
  std::ofstream(dir / "menu.json", std::ios::binary) << kStructure;
  const auto write = [&](const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
  write(dir / "wide.json", R"({"shape_of": "menu.json", "elements": {"btn": {"rect": [1, 2, 3, 4]}}})");
  EXPECT_EQ(LayoutLoader::load_file((dir / "wide.json").string()).tree->find("btn")->rect.w, 3);
  const struct {
    const char* shape_of;
    const char* names;
  } refused[] = {{"../menu.json", "shape_of"}, {"inner/../menu.json", "shape_of"}, {"", "shape_of"},
                 {"wide.json", "shape_of"}, {"absent.json", "cannot read"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.shape_of);
    write(dir / "inner" / "wide.json", std::string(R"({"shape_of": ")") + c.shape_of + R"("})");
    const std::string message = message_of([&] { LayoutLoader::load_file((dir / "inner" / "wide.json").string()); });
    EXPECT_NE(message.find(c.names), std::string::npos) << message;
  }
  const std::string alone = message_of([&] { LayoutLoader::load_text(read_text((dir / "wide.json").string()), "wide.json"); });
  EXPECT_EQ(alone.rfind("wide.json: ", 0), 0u) << alone;
}

// Every shipped shape but the default is a geometry file over the default's structure of the
// same screen, so that the elements are written once.
TEST(ShippedShapes, EveryOtherShapeIsGeometryOverTheDefaultsStructure) {
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  ASSERT_GT(shapes.all().size(), 1u);
  for (const LayoutShape& s : shapes.all()) {
    if (&s == &shapes.default_shape()) continue;
    for (const auto& [screen, file] : s.files) {
      const json doc = json::parse(read_text(kLayoutDir + "/" + file));
      EXPECT_EQ(doc.value("shape_of", ""), shapes.default_shape().files.at(screen)) << s.name << ": " << file;
      EXPECT_NO_THROW(LayoutLoader::load_file(kLayoutDir + "/" + file)) << file;
    }
  }
}

// --- the same elements in every shape ---

struct DifferenceCase {
  const char* what;
  std::function<void(json&)> change;  // on a copy of the game screen's structure
  const char* element;                // named in the message ("" for the header)
};

// A shape laid out in a whole layout of its own (not a geometry file over the structure) is
// held to the structure by the comparison.
TEST(SameElements, AShapeThatDiffersInAnythingButGeometryAndStyleIsRefused) {
  const DifferenceCase cases[] = {
      {"an element missing", [](json& d) { el(d, "txtOil")["name"] = "txtOil_gone"; }, "txtOil"},
      {"an element of its own",
       [](json& d) { el(d, "board")["children"].push_back({{"name", "extra"}, {"rect", {0, 0, 1, 1}}}); },
       "extra"},
      {"an element under another parent",
       [](json& d) {
         json moved = el(d, "board_emblem");
         auto& kids = el(d, "board")["children"];
         kids.erase(std::remove_if(kids.begin(), kids.end(), [](const json& k) { return k["name"] == "board_emblem"; }),
                    kids.end());
         el(d, "mybar")["children"].push_back(moved);
       },
       "board_emblem"},
      {"two elements drawn the other way round",
       [](json& d) {
         auto& kids = el(d, "board")["children"];
         std::swap(kids[0], kids[1]);
       },
       "board_emblem"},
      {"another operation", [](json& d) { el(d, "cou_btnbuy")["control"] = "Pass_the_turn"; }, "cou_btnbuy"},
      {"a control more", [](json& d) { el(d, "board_felt")["control"] = "Pass_the_turn"; }, "board_felt"},
      {"the default elsewhere", [](json& d) { el(d, "btn_play").erase("default"); }, "btn_play"},
      {"a component more", [](json& d) { el(d, "board_felt")["component"] = "z_present"; }, "board_felt"},
      {"another shown flag", [](json& d) { el(d, "waitpanel")["shown"] = true; }, "waitpanel"},
      {"not modal", [](json& d) { el(d, "luckpanel")["modal"] = false; }, "luckpanel"},
      {"another text", [](json& d) { el(d, "txt_mymoney")["label"]["text"] = "1"; }, "txt_mymoney"},
      {"no shaping", [](json& d) { el(d, "txtbtnplay")["label"].erase("arabic"); }, "txtbtnplay"},
      {"another picture", [](json& d) { el(d, "board_emblem")["picture"] = "art/logo"; }, "board_emblem"},
      {"another tint", [](json& d) { el(d, "lbls[3]")["tint"] = {1, 2, 3, 255}; }, "lbls[3]"},
      {"no sound", [](json& d) { el(d, "dice_soundObj").erase("sound"); }, "dice_soundObj"},
      {"a token of another seat", [](json& d) { el(d, "Players[2]")["token"]["seat"] = 3; }, "Players[2]"},
      {"a token elsewhere", [](json& d) { el(d, "Players[2]")["token"]["position"] = {0, 0}; }, "Players[2]"},
      {"another picture list", [](json& d) { d["pictures"]["dice_Sprites"][0] = "dice/6"; }, ""},
      {"another controller", [](json& d) { d["controller"] = "MainMenu"; }, ""},
  };
  const Layout reference = LayoutLoader::load_file(kLayoutDir + "/game.json");
  for (const DifferenceCase& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = json::parse(read_text(kLayoutDir + "/game.json"));
    c.change(doc);
    const Layout shape = LayoutLoader::load_text(doc.dump(), "game-landscape.json");
    const std::string message = message_of([&] { LayoutLoader::check_same_elements(shape, reference); });
    EXPECT_EQ(message.rfind("game-landscape.json: ", 0), 0u) << message;
    if (*c.element) {
      EXPECT_NE(message.find(std::string(c.element) + ": "), std::string::npos) << message;
    }
  }
}

// A token that differs is told as the shape has it and as the structure has it, its numbers
// written as short as they are.
TEST(SameElements, ATokenElsewhereIsToldWithItsPlaceAndFacing) {
  json doc = json::parse(read_text(kLayoutDir + "/game.json"));
  el(doc, "Players[2]")["token"]["position"] = {12.5, -0.25};
  el(doc, "Players[2]")["token"]["facing"] = 123456.75;
  const Layout shape = LayoutLoader::load_text(doc.dump(), "game-landscape.json");
  const Layout reference = LayoutLoader::load_file(kLayoutDir + "/game.json");
  const std::string message = message_of([&] { LayoutLoader::check_same_elements(shape, reference); });
  EXPECT_NE(message.find("at (12.5, -0.25) facing 123457"), std::string::npos) << message;
}

TEST(SameElements, GeometryStylesTheBoardAndTheBannerMayDiffer) {
  json doc = json::parse(read_text(kLayoutDir + "/game.json"));
  el(doc, "btn_play")["rect"] = {1, 2, 3, 4};
  el(doc, "txtbtnplay")["label"]["size"] = 40;
  el(doc, "txtbtnplay")["label"]["color"] = {1, 2, 3, 255};
  el(doc, "board")["style"]["fill"] = {9, 9, 9, 255};
  doc["canvas"] = {1000, 500};
  doc["board"] = {{"origin", {10, 10}}, {"scale", {20, 30}}};
  doc["banner"] = {10, 10, 300, 50};
  const Layout shape = LayoutLoader::load_text(doc.dump(), "game-other.json");
  const Layout reference = LayoutLoader::load_file(kLayoutDir + "/game.json");
  EXPECT_NO_THROW(LayoutLoader::check_same_elements(shape, reference));
}

// A folder of its own (`name`, under the test's temporary folder) holding the shipped layouts,
// with `file` replaced by `doc`.
std::filesystem::path shipped_layouts_with(const std::string& name, const std::string& file, const json& doc) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(kLayoutDir))
    fs::copy_file(entry.path(), dir / entry.path().filename());
  std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << doc.dump();
  return dir;
}

// The start-up check covers every shape: a shape's file that differs, or that the controllers
// do not accept, stops the application with a message naming the file and the element.
TEST(SameElements, TheApplicationRefusesToStartOnAShapeThatDiffers) {
  json doc = json::parse(read_text(kLayoutDir + "/menu-wide.json"));
  doc["elements"]["btn_start"]["control"] = "start_the_game";
  const std::filesystem::path dir = shipped_layouts_with("souk_layout_shapes_differ", "menu-wide.json", doc);
  const std::string message = message_of([&] { Harness h(dir.string()); });
  EXPECT_EQ(message.rfind("menu-wide.json: btn_start: ", 0), 0u) << message;

  std::ofstream(dir / "shapes.json", std::ios::binary | std::ios::trunc)
      << R"({"shapes": [{"name": "portrait", "files": {"menu": "menu.json", "game": "game.json"}},
                       {"name": "square", "from_aspect": 1, "files": {"menu": "menu.json"}}]})";
  const std::string missing = message_of([&] { Harness h(dir.string()); });
  EXPECT_NE(missing.find("square: no layout for the game screen"), std::string::npos) << missing;
}

// A window that opens in another shape than the default checks that shape's layouts against
// their controllers at once, and the default shape's, with the comparison, just after its first
// frame: the screens are built in the start shape from the first, and a difference still stops
// the game.
TEST(SameElements, AWindowOpeningInAnotherShapeComparesItWithTheDefaultAfterwards) {
  Harness h;
  {
    Application app(h.parts(), Config{}, kLayoutDir, /*every_shape_now=*/false, "landscape");
    EXPECT_EQ(app.shape(), "landscape");
    app.run_frame(0);
    ASSERT_NE(app.screen(), nullptr);
    EXPECT_EQ(app.screen()->tree().canvas_size().x,
              LayoutLoader::load_file(kLayoutDir + "/menu-landscape.json").tree->canvas_size().x);
    EXPECT_NO_THROW(app.check_every_shape());
    EXPECT_TRUE(app.set_shape("portrait"));
  }

  // A shape laid out in a whole layout of its own, with a difference the controllers do not
  // mind: only the comparison with the default finds it.
  json doc = json::parse(read_text(kLayoutDir + "/menu.json"));
  el(doc, "txt_tagline")["label"]["text"] = "Buy the cities.";
  const std::filesystem::path dir = shipped_layouts_with("souk_layout_start_shape_differs", "menu-landscape.json", doc);
  Application app(h.parts(), Config{}, dir.string(), /*every_shape_now=*/false, "landscape");
  EXPECT_EQ(app.shape(), "landscape");
  const std::string message = message_of([&] { app.check_every_shape(); });
  EXPECT_EQ(message.rfind("menu-landscape.json: txt_tagline: ", 0), 0u) << message;
  // Asked to check everything now, as a headless run is, it stops at once.
  EXPECT_EQ(message_of([&] { Application now(h.parts(), Config{}, dir.string(), true, "landscape"); }), message);
}

// The start shape's game screen layout, most of what there is to read, is checked after the
// first frame, or before the game screen is first built if that comes sooner: a bad one still
// stops the game before the player could meet it.
TEST(SameElements, TheStartShapesGameLayoutIsCheckedBeforeItsScreenIsBuilt) {
  Harness h;
  const struct {
    const char* shape;
    const char* file;
    std::function<void(json&)> spoil;
  } cases[] = {
      {"landscape", "game-landscape.json", [](json& d) { d["elements"]["btn_play"]["rect"] = {0, 0, 99999, 10}; }},
      {"portrait", "game.json", [](json& d) { el(d, "btn_play")["control"] = "no_such_operation"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    json doc = json::parse(read_text(kLayoutDir + "/" + c.file));
    c.spoil(doc);
    const std::filesystem::path dir =
        shipped_layouts_with(std::string("souk_layout_start_game_bad_") + c.shape, c.file, doc);
    const auto names_the_file = [&](const std::string& message) {
      return message.find(c.file) != std::string::npos;
    };
    {
      Application app(h.parts(), Config{}, dir.string(), /*every_shape_now=*/false, c.shape);
      app.run_frame(0);
      ASSERT_NE(app.screen(), nullptr);
      EXPECT_EQ(app.current_screen(), kMainMenuScreen);
      const std::string message = message_of([&] { app.check_every_shape(); });
      EXPECT_TRUE(names_the_file(message)) << message;
    }
    Application app(h.parts(), Config{}, dir.string(), /*every_shape_now=*/false, c.shape);
    app.run_frame(0);
    app.load_screen(kGameScreen);
    const std::string message = message_of([&] { app.run_frame(0); });
    EXPECT_TRUE(names_the_file(message)) << message;
  }
}

// The checks after the first frame, a piece at a time: each step takes one piece (a bad file of
// the last shape is not met by the first step), the steps end, and once they have every shape is
// checked (a shape whose files are gone by then is taken without reading them).
TEST(SameElements, TheShapesAreCheckedOneAtATimeUntilEveryOneIs) {
  Harness h;
  for (const char* start : {"portrait", "landscape"}) {
    SCOPED_TRACE(start);
    json doc = json::parse(read_text(kLayoutDir + "/menu-wide.json"));
    doc["elements"]["btn_start"]["rect"] = json::array({0, 0, 1e9, 10});  // far beyond any canvas
    const std::filesystem::path bad =
        shipped_layouts_with(std::string("souk_layout_steps_bad_") + start, "menu-wide.json", doc);
    Application stepped(h.parts(), Config{}, bad.string(), /*every_shape_now=*/false, start);
    std::string message;
    int steps = 0;
    EXPECT_TRUE(stepped.check_next_shape());
    for (steps = 1; steps < 10 && message.empty(); ++steps)
      message = message_of([&] { stepped.check_next_shape(); });
    EXPECT_EQ(message.rfind("menu-wide.json: btn_start: ", 0), 0u) << message;

    const std::filesystem::path good = shipped_layouts_with(std::string("souk_layout_steps_") + start, "shapes.json",
                                                            json::parse(read_text(kLayoutDir + "/shapes.json")));
    Application app(h.parts(), Config{}, good.string(), /*every_shape_now=*/false, start);
    for (steps = 0; steps < 10 && app.check_next_shape(); ++steps) {
    }
    EXPECT_LT(steps, 10) << "the steps never end";
    EXPECT_FALSE(app.check_next_shape());
    for (const char* file : {"menu-wide.json", "game-wide.json", "menu-tall.json", "game-tall.json"})
      std::filesystem::remove(good / file);
    EXPECT_TRUE(app.set_shape("wide"));
    EXPECT_TRUE(app.set_shape("tall"));
  }
}

// A step takes one layout file, not a shape's pair: with a shape's game layout bad, the step that
// meets it comes one after the step that meets the same shape's menu layout when that is the bad
// one (the menu is checked alone, a step before).
TEST(SameElements, EachStepChecksOneLayoutFile) {
  Harness h;
  for (const char* start : {"portrait", "landscape"}) {
    SCOPED_TRACE(start);
    const auto steps_until_bad = [&](const char* file, const char* element) {
      // A shape is geometry over the structure: a value out of bounds is what a shape can get wrong.
      json doc = json::parse(read_text(kLayoutDir + "/" + file));
      doc["elements"][element]["rect"] = json::array({0, 0, 1e9, 10});
      const std::filesystem::path dir =
          shipped_layouts_with(std::string("souk_layout_file_steps_") + start + "_" + file, file, doc);
      Application app(h.parts(), Config{}, dir.string(), /*every_shape_now=*/false, start);
      for (int steps = 0; steps < 20; ++steps) {
        const std::string message = message_of([&] { app.check_next_shape(); });
        if (!message.empty()) {
          EXPECT_NE(message.find(file), std::string::npos) << message;
          return steps;
        }
      }
      ADD_FAILURE() << "the bad " << file << " was never met";
      return -1;
    };
    EXPECT_EQ(steps_until_bad("game-wide.json", "btn_play"), steps_until_bad("menu-wide.json", "btn_start") + 1);
  }
}

// --- switching in place ---

// Counts what the tree tells besides element changes.
struct ReshapeCounter : ScreenObserver {
  int reshaped = 0;
  void on_reshaped(const ElementTree&) override { ++reshaped; }
};

TEST(SwitchingShapes, TheScreenTakesTheOtherGeometryAndKeepsEverythingElse) {
  Harness h;
  h.start_match();
  h.random.queue(4);
  h.press("btn_play");
  h.wait(2);
  ASSERT_TRUE(h.shown("CountryDialogPanel"));
  ElementTree& tree = h.app->screen()->tree();
  ReshapeCounter counter;
  tree.add_listener(counter);
  const std::size_t events = h.recorder->events.size();
  const std::string money = h.text("txt_mymoney");
  const Vec2 token = h.element("Players[0]").token()->position;
  const Layout landscape = LayoutLoader::load_file(kLayoutDir + "/game-landscape.json");
  const Layout portrait = LayoutLoader::load_file(kLayoutDir + "/game.json");

  ASSERT_TRUE(h.app->set_shape("landscape"));
  EXPECT_EQ(h.app->shape(), "landscape");
  EXPECT_EQ(counter.reshaped, 1);
  EXPECT_EQ(tree.canvas_size().x, landscape.tree->canvas_size().x);
  for (std::size_t i = 0; i < tree.elements().size(); ++i) {
    const Element& now = *tree.elements()[i];
    const Element& there = *landscape.tree->elements()[i];
    ASSERT_EQ(now.name(), there.name());
    EXPECT_EQ(now.rect.x, there.rect.x) << now.name();
    EXPECT_EQ(now.rect.h, there.rect.h) << now.name();
    EXPECT_EQ(now.style.font_size, there.style.font_size) << now.name();
  }
  const Vec2 at = tree.board_to_canvas(token);
  const Vec2 at_there = landscape.tree->board_to_canvas(token);
  EXPECT_EQ(at.x, at_there.x);
  EXPECT_EQ(at.y, at_there.y);
  // Nothing the game sees changed, and the element trace heard of nothing.
  EXPECT_EQ(h.recorder->events.size(), events);
  EXPECT_TRUE(h.shown("CountryDialogPanel"));
  EXPECT_EQ(h.text("txt_mymoney"), money);
  EXPECT_EQ(h.app->screen()->number(), kGameScreen);

  EXPECT_TRUE(h.app->set_shape("landscape"));  // already: nothing to tell
  EXPECT_EQ(counter.reshaped, 1);
  EXPECT_FALSE(h.app->set_shape("round"));
  EXPECT_EQ(h.app->shape(), "landscape");
  ASSERT_TRUE(h.app->set_shape("portrait"));
  EXPECT_EQ(counter.reshaped, 2);
  EXPECT_EQ(h.element("btn_play").rect.x, portrait.tree->find("btn_play")->rect.x);
  tree.remove_listener(counter);
}

TEST(SwitchingShapes, ScreensLoadedLaterAreBuiltInTheShape) {
  Harness h;
  h.frames(1);
  ASSERT_TRUE(h.app->set_shape("wide"));
  h.start_match();
  const Layout wide = LayoutLoader::load_file(kLayoutDir + "/game-wide.json");
  EXPECT_EQ(h.app->screen()->tree().canvas_size().x, wide.tree->canvas_size().x);
  EXPECT_EQ(h.element("btn_play").rect.y, wide.tree->find("btn_play")->rect.y);
}

// --- the shipped shapes ---

struct ShapeFile {
  std::string shape, screen, path;
};

std::vector<ShapeFile> shipped_files() {
  std::vector<ShapeFile> out;
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  for (const LayoutShape& s : shapes.all())
    for (const auto& [screen, file] : s.files) out.push_back({s.name, screen, kLayoutDir + "/" + file});
  return out;
}

std::vector<std::pair<ShapeFile, bool>> each_file_both_ways() {
  std::vector<std::pair<ShapeFile, bool>> out;
  for (const ShapeFile& f : shipped_files())
    for (bool right_to_left : {false, true}) out.emplace_back(f, right_to_left);
  return out;
}

// In the Arabic interface the rows a reader takes in order read from the right: the caption
// before its figure, the two buttons of a choice, the final score before the best. A row keeps
// its place in its card, which may itself change sides (the result beside its chart).
TEST(ShippedShapes, RowsReadFromTheRightInTheArabicInterface) {
  const std::map<std::string, std::vector<std::pair<const char*, const char*>>> first_then = {
      {"menu", {{"txt_menu_best_caption", "txt_menu_highscore"}, {"btn_recheck", "btn_out"}}},
      {"game", {{"txt_final_score", "txt_final_best"}, {"btn_result_exit", "btn_result_restart"},
                {"btn_recheck", "btn_out"}}},
  };
  for (const ShapeFile& f : shipped_files()) {
    const Layout layout = LayoutLoader::load_file(f.path);
    ElementTree& tree = *layout.tree;
    for (const auto& [first, then] : first_then.at(f.screen)) {
      const Element& a = *tree.find(first);
      const Element& b = *tree.find(then);
      tree.set_right_to_left(false);
      EXPECT_LT(a.rect.x, b.rect.x) << f.path << ": " << first << " reads before " << then;
      const auto right_edge_in_card = [&] {
        return std::max(a.rect.x + a.rect.w, b.rect.x + b.rect.w) - a.parent()->rect.x;
      };
      const float right_edge_ltr = right_edge_in_card();
      tree.set_right_to_left(true);
      EXPECT_GT(a.rect.x, b.rect.x) << f.path << ": " << first << " reads before " << then << " from the right";
      EXPECT_NEAR(right_edge_in_card(), right_edge_ltr, 0.01f)
          << f.path << ": the row keeps its place";
    }
  }
}

TEST(ShippedShapes, EveryShapeLaysOutBothScreensOnOneCanvas) {
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  for (const LayoutShape& s : shapes.all()) {
    ASSERT_TRUE(s.files.count("menu") && s.files.count("game")) << s.name;
    const Layout menu = LayoutLoader::load_file(kLayoutDir + "/" + s.files.at("menu"));
    const Layout game = LayoutLoader::load_file(kLayoutDir + "/" + s.files.at("game"));
    EXPECT_EQ(menu.tree->canvas_size().x, game.tree->canvas_size().x) << s.name;
    EXPECT_EQ(menu.tree->canvas_size().y, game.tree->canvas_size().y) << s.name;
  }
}

TEST(ShippedShapes, NothingLiesOutsideTheCanvas) {
  for (const ShapeFile& f : shipped_files()) {
    const Layout layout = LayoutLoader::load_file(f.path);
    const Vec2 canvas = layout.tree->canvas_size();
    for (const auto& e : layout.tree->elements()) {
      if (e->rect.w == 0 && e->rect.h == 0) continue;  // carriers of sound or components
      EXPECT_TRUE(e->rect.x >= 0 && e->rect.y >= 0 && e->rect.x + e->rect.w <= canvas.x + 0.01f &&
                  e->rect.y + e->rect.h <= canvas.y + 0.01f)
          << f.path << ": " << e->name();
    }
  }
}

// Every control, brought up with what holds it (its modal panel, nothing else modal over it), is
// what a press at its middle reaches: no other control and no panel lies over it.
TEST(ShippedShapes, EveryControlIsPressedWhereItIsDrawn) {
  for (const auto& [f, right_to_left] : each_file_both_ways()) {
    const Layout layout = LayoutLoader::load_file(f.path);
    ElementTree& tree = *layout.tree;
    tree.set_right_to_left(right_to_left);
    for (const auto& owned : tree.elements()) {
      Element& control = *owned;
      if (!control.is_control()) continue;
      for (const auto& other : tree.elements())
        if (other->modal()) other->hide();
      for (Element* e = &control; e; e = e->parent()) e->show();
      const Vec2 middle{control.rect.x + control.rect.w / 2, control.rect.y + control.rect.h / 2};
      const Element* reached = tree.control_at(middle);
      EXPECT_EQ(reached, &control) << f.path << (right_to_left ? " (right to left)" : "") << ": "
                                   << control.name() << " is reached as "
                                   << (reached ? reached->name() : "nothing");
    }
  }
}

// The windows a screen is for, as the text on it comes out there: the computed scale of the
// shape the window gets, times the smallest font of that shape's layouts.
TEST(ShippedShapes, TextIsLargeEnoughAtEveryWindowItIsFor) {
  struct Window {
    int w, h;
    float smallest;  // pixels
  };
  const Window windows[] = {{1280, 720, 14}, {1920, 1080, 14}, {2560, 1080, 12}, {844, 390, 12},
                            {390, 844, 12},  {1920, 1200, 12}, {1080, 2400, 12}, {540, 960, 12}};
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  for (const Window& w : windows) {
    const LayoutShape& s = shapes.for_window(static_cast<float>(w.w), static_cast<float>(w.h));
    for (const auto& [screen, file] : s.files) {
      const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + file);
      const Vec2 canvas = layout.tree->canvas_size();
      const float scale = std::min(static_cast<float>(w.w) / canvas.x, static_cast<float>(w.h) / canvas.y);
      for (const auto& e : layout.tree->elements()) {
        if (!e->has_label()) continue;
        EXPECT_GE(e->style.font_size * scale, w.smallest - 0.01f)
            << w.w << " x " << w.h << " (" << s.name << "): " << file << ": " << e->name() << " at "
            << e->style.font_size * scale << " px";
      }
    }
  }
}

// A finger needs about 44 CSS px and a text about 12 to be read: on a phone held either way up,
// every control of the layouts its window gets is at least 44 px on both sides at the scale the
// window gives, and every text at least 12 px; the portrait pair, which a page may be pinned to,
// is held to the controls' bar upright. The board's squares are controls like any other: held
// sideways, its long side of ten squares runs along the phone's 844 px (the wide shape turns it).
TEST(ShippedShapes, EveryControlAndTextIsLargeEnoughOnAPhoneEitherWayUp) {
  constexpr float kFinger = 44, kText = 12;
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  struct Held {
    float w, h;
    const LayoutShape* shape;
    bool texts;
  };
  const Held held[] = {{390, 844, &shapes.for_window(390, 844), true},
                       {844, 390, &shapes.for_window(844, 390), true},
                       {390, 844, shapes.find("portrait"), false}};
  EXPECT_NE(held[0].shape->name, "portrait") << "a tall phone has a shape of its own";
  EXPECT_NE(held[1].shape->name, held[0].shape->name) << "and a phone held sideways another";
  for (const Held& phone : held) {
    ASSERT_NE(phone.shape, nullptr);
    for (const auto& [screen, file] : phone.shape->files) {
      const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + file);
      const Vec2 canvas = layout.tree->canvas_size();
      const float scale = std::min(phone.w / canvas.x, phone.h / canvas.y);
      const std::string where = std::to_string(static_cast<int>(phone.w)) + " x " +
                                std::to_string(static_cast<int>(phone.h)) + " (" + phone.shape->name + "): " + file + ": ";
      for (const auto& e : layout.tree->elements()) {
        if (e->is_control()) {
          EXPECT_GE(std::min(e->rect.w, e->rect.h) * scale, kFinger - 0.01f)
              << where << e->name() << " is " << e->rect.w * scale << " x " << e->rect.h * scale << " px";
        }
        if (phone.texts && e->has_label()) {
          EXPECT_GE(e->style.font_size * scale, kText - 0.01f)
              << where << e->name() << " is written at " << e->style.font_size * scale << " px";
        }
      }
    }
  }
}

// The bands beside the canvas (filled with the screen's backdrop) are at most a tenth of the
// window at the shapes of screens the layouts are made for.
TEST(ShippedShapes, NoBandIsWiderThanATenthOfTheWindow) {
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  const int windows[][2] = {{1280, 720}, {1920, 1080}, {1440, 900}, {1920, 1200}, {2560, 1080},
                            {3440, 1440}, {844, 390}, {390, 844}, {1080, 2340}, {1080, 2400}};
  for (const auto& w : windows) {
    const LayoutShape& s = shapes.for_window(static_cast<float>(w[0]), static_cast<float>(w[1]));
    const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + s.files.at("game"));
    const Vec2 canvas = layout.tree->canvas_size();
    const float scale = std::min(static_cast<float>(w[0]) / canvas.x, static_cast<float>(w[1]) / canvas.y);
    const float side = (static_cast<float>(w[0]) - canvas.x * scale) / 2;
    const float top = (static_cast<float>(w[1]) - canvas.y * scale) / 2;
    EXPECT_LE(side, w[0] / 10.0f) << w[0] << " x " << w[1] << " (" << s.name << ")";
    EXPECT_LE(top, w[1] / 10.0f) << w[0] << " x " << w[1] << " (" << s.name << ")";
  }
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The banner has a strip of its own: the element beneath it lies exactly there, and nothing that
// can be pressed or that is framed lies under it (a cover of the whole canvas aside).
TEST(ShippedShapes, TheBannerHasAStripOfItsOwn) {
  for (const ShapeFile& f : shipped_files()) {
    const Layout layout = LayoutLoader::load_file(f.path);
    const ElementTree& tree = *layout.tree;
    const Vec2 canvas = tree.canvas_size();
    const Rect strip = tree.banner_strip().value_or(Rect{0, 0, canvas.x, 56});
    const Element* slot = tree.find("banner_slot");
    ASSERT_NE(slot, nullptr) << f.path;
    EXPECT_TRUE(slot->rect.x == strip.x && slot->rect.y == strip.y && slot->rect.w == strip.w &&
                slot->rect.h == strip.h)
        << f.path;
    for (const auto& e : tree.elements()) {
      if (e.get() == slot || e.get() == tree.root() || e->rect.w == 0) continue;
      const bool whole_screen = e->rect.w >= canvas.x && e->rect.h >= canvas.y;
      if (whole_screen || !overlap(e->rect, strip)) continue;
      EXPECT_FALSE(e->is_control()) << f.path << ": " << e->name();
      EXPECT_FALSE(e->style.border.has_value()) << f.path << ": " << e->name();
    }
  }
}

TEST(ShippedShapes, EveryLaneOfEverySquareLandsOnItsTile) {
  for (const ShapeFile& f : shipped_files()) {
    if (f.screen != "game") continue;
    const Layout layout = LayoutLoader::load_file(f.path);
    const ElementTree& tree = *layout.tree;
    for (int square = 0; square < kSquares; ++square) {
      const Rect tile = tree.find("imgs[" + std::to_string(square) + "]")->rect;
      for (int seat = 0; seat < kSeats; ++seat) {
        const auto place = square_place(seat, square);
        ASSERT_TRUE(place);
        const Vec2 p = tree.board_to_canvas(place->at);
        EXPECT_TRUE(tile.contains(p)) << f.path << ": square " << square << " seat " << seat;
      }
    }
  }
}

TEST(ShippedShapes, ToastsCoverNeitherThePlayControlNorTheBottomRow) {
  for (const ShapeFile& f : shipped_files()) {
    if (f.screen != "game") continue;
    const Layout layout = LayoutLoader::load_file(f.path);
    const ElementTree& tree = *layout.tree;
    std::vector<std::string> names{"btn_play", "PlayPanel", "imgs[0]", "imgs[22]", "imgs[23]", "imgs[24]", "imgs[25]"};
    // On a turned board another side is at the bottom: the squares whose tiles reach lowest.
    float lowest = 0;
    for (int square = 0; square < kSquares; ++square)
      {
      const Rect& r = tree.find("imgs[" + std::to_string(square) + "]")->rect;
      lowest = std::max(lowest, r.y + r.h);
    }
    for (int square = 0; square < kSquares; ++square) {
      const std::string tile = "imgs[" + std::to_string(square) + "]";
      const Rect& r = tree.find(tile)->rect;
      if (r.y + r.h > lowest - 1) names.push_back(tile);
    }
    for (const char* toast : {"taostpanel", "logdiamondPanel"})
      for (const std::string& name : names)
        EXPECT_FALSE(overlap(tree.find(toast)->rect, tree.find(name)->rect)) << f.path << ": " << toast << " " << name;
  }
}

// The ring reads in the order of travel in every shape, turned or not: each square's tile lies
// beside the one before it (the last beside the first), and the way round is clockwise on the
// screen, as the tokens glide.
TEST(ShippedShapes, TheRingRunsRoundTheBoardInTheOrderOfTravel) {
  for (const ShapeFile& f : shipped_files()) {
    if (f.screen != "game") continue;
    const Layout layout = LayoutLoader::load_file(f.path);
    const ElementTree& tree = *layout.tree;
    std::vector<Rect> tiles;
    for (int square = 0; square < kSquares; ++square)
      tiles.push_back(tree.find("imgs[" + std::to_string(square) + "]")->rect);
    float twice_area = 0;  // the shoelace sum: positive when the way round is clockwise (y down)
    for (int square = 0; square < kSquares; ++square) {
      const Rect& a = tiles[static_cast<std::size_t>(square)];
      const Rect& b = tiles[static_cast<std::size_t>((square + 1) % kSquares)];
      const float ax = a.x + a.w / 2, ay = a.y + a.h / 2, bx = b.x + b.w / 2, by = b.y + b.h / 2;
      // Beside: one tile's width or height apart one way (with the gap between), level the other.
      const float across = std::abs(bx - ax), up = std::abs(by - ay);
      const float pitch = std::max(a.w, a.h) * 1.2f;
      EXPECT_TRUE((across < pitch && up < 1.5f) || (up < pitch && across < 1.5f))
          << f.path << ": square " << square << " and the next are not side by side";
      twice_area += ax * by - bx * ay;
    }
    EXPECT_GT(twice_area, 0) << f.path << ": the ring runs anticlockwise";
  }
}

}  // namespace
}  // namespace souk
