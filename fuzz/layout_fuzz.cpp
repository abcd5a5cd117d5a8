// The layout loader on arbitrary text. load_text either returns a layout or throws LayoutError
// (and so does load_shape, over the shipped structure, for a text that names one, as a shape's
// geometry file does); a layout load_text returns is put in a temporary copy of the layout
// folder, in place of the shipped file of its screen, and the application's start-up checks run
// on that folder as they do at start. A layout that passes them is played for a moment: the
// menu, the game screen, a roll.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz_app.h"
#include "platform/screens.h"
#include "screen/layout.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped layout folder for this process, removed at exit.
class LayoutCopy {
 public:
  LayoutCopy() {
    std::string pattern = (fs::temp_directory_path() / "souk-layout-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    for (const char* file : {"menu.json", "game.json"})
      fs::copy_file(fs::path(souk::fuzz::shipped_layout_dir()) / file, dir_ / file);
  }
  ~LayoutCopy() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  LayoutCopy(const LayoutCopy&) = delete;
  LayoutCopy& operator=(const LayoutCopy&) = delete;
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

const fs::path& layout_copy() {
  static const LayoutCopy copy;
  return copy.dir();
}

// Puts `text` in the copy as the file of `screen`, and the shipped file back for the other one.
void place(std::string_view text, int screen) {
  const fs::path& dir = layout_copy();
  const char* mine = screen == souk::kGameScreen ? "game.json" : "menu.json";
  const char* other = screen == souk::kGameScreen ? "menu.json" : "game.json";
  fs::copy_file(fs::path(souk::fuzz::shipped_layout_dir()) / other, dir / other,
                fs::copy_options::overwrite_existing);
  std::ofstream(dir / mine, std::ios::binary | std::ios::trunc).write(text.data(),
                                                                      static_cast<std::streamsize>(text.size()));
}

void play_a_moment(souk::fuzz::FuzzApp& game, int screen) {
  game.run_seconds(0.1);
  if (screen == souk::kGameScreen) {
    game.open_game_screen();
    game.run_seconds(0.5);
    if (game.press_if_possible("btn_play")) game.run_seconds(0.5);
  } else if (game.press_if_possible("btn_start")) {
    game.run_seconds(0.3);
  }
}

}  // namespace

// A shape's geometry file over the shipped structure it names: a layout or a LayoutError.
void lay_over_a_structure(std::string_view text) {
  static const auto read = [](const char* file) {
    std::ifstream in(fs::path(souk::fuzz::shipped_layout_dir()) / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  static const std::string game = read("game.json"), menu = read("menu.json");
  const bool on_game = text.find("game.json") != std::string_view::npos;
  try {
    souk::LayoutLoader::load_shape(on_game ? game : menu, on_game ? "game.json" : "menu.json", text,
                                   "fuzz-shape.json");
  } catch (const souk::LayoutError&) {
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find("shape_of") != std::string_view::npos) lay_over_a_structure(text);
  int screen = 0;
  try {
    screen = souk::LayoutLoader::load_text(text, "fuzz.json").screen;
  } catch (const souk::LayoutError&) {
    return 0;
  }
  place(text, screen);
  try {
    souk::fuzz::FuzzApp game(layout_copy().string());
    play_a_moment(game, screen);
  } catch (const souk::LayoutError&) {
  }
  return 0;
}
