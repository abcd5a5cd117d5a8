// The pictures the window keeps, on a software renderer of its own (no display needed).
#include "backends/sdl/tree_painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screen/layout.h"

namespace souk::sdl {
namespace {

// A painter on a software renderer of `w` x `h` pixels, with the fonts its labels need.
class SoftwarePainter {
 public:
  SoftwarePainter(int w, int h)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (renderer_) {
      labels_.emplace(renderer_, fonts_);
      painter_.emplace(renderer_, *labels_);
    }
  }
  ~SoftwarePainter() {
    painter_.reset();
    labels_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ready() const { return painter_.has_value(); }
  TreePainter& operator*() { return *painter_; }
  TreePainter* operator->() { return &*painter_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  FontBook fonts_;
  std::optional<LabelText> labels_;
  std::optional<TreePainter> painter_;
};

// Every match's chart is a picture of its own name: drawing one after another keeps only the
// newest, while the other pictures stay kept.
TEST(TreePainter, KeepsOnlyTheNewestChart) {
  SoftwarePainter painter(200, 100);
  ASSERT_TRUE(painter.ready());
  {
    Layout layout = LayoutLoader::load_text(
        R"({"screen": 0, "controller": "MainMenu", "canvas": [200, 100],
            "root": {"name": "root", "rect": [0, 0, 200, 100], "children": [
              {"name": "icon", "rect": [0, 0, 40, 40], "picture": "icon/stats"},
              {"name": "chart", "rect": [40, 0, 160, 100], "picture": "chart/l/-"}]}})",
        "chart.json");
    const Letterbox box(Vec2{200, 100}, 200, 100, 200, 100);
    painter->start(*layout.tree);
    painter->paint_all(*layout.tree, box, "");
    EXPECT_EQ(painter->pictures_kept(), 2u);
    for (const char* chart : {"chart/l/0/0,1000/1000,0", "chart/r/0/0,500/500,0", "chart/l/-"}) {
      layout.tree->find("chart")->set_picture(chart);
      painter->paint_all(*layout.tree, box, "");
      EXPECT_EQ(painter->pictures_kept(), 2u) << chart;
    }
  }
}

// What a screen has to make ahead of showing it: each picture once at its laid-out size (a
// hidden one too), none already kept; made one at a time, the list shrinks to nothing, and
// what is left to make is what preload makes.
TEST(TreePainter, MakesEachMissingPictureOnceAtItsSize) {
  SoftwarePainter painter(400, 200);
  ASSERT_TRUE(painter.ready());
  {
    Layout layout = LayoutLoader::load_text(
        R"({"screen": 0, "controller": "MainMenu", "canvas": [200, 100],
            "root": {"name": "root", "rect": [0, 0, 200, 100], "children": [
              {"name": "shown", "rect": [0, 0, 40, 40], "picture": "icon/stats"},
              {"name": "again", "rect": [40, 0, 40, 40], "picture": "icon/stats"},
              {"name": "bigger", "rect": [80, 0, 60, 60], "picture": "icon/stats"},
              {"name": "hidden", "rect": [140, 0, 30, 20], "picture": "icon/help", "shown": false},
              {"name": "bare", "rect": [170, 0, 30, 30]}]}})",
        "pictures.json");
    const Letterbox box(Vec2{200, 100}, 400, 200, 400, 200);  // twice the canvas
    painter->start(*layout.tree);
    using W = TreePainter::Wanted;
    const std::vector<W> all{{"icon/stats", 80, 80}, {"icon/stats", 120, 120}, {"icon/help", 60, 40}};
    EXPECT_EQ(painter->pictures_to_make(*layout.tree, box), all);
    painter->make_picture(all[1]);
    EXPECT_EQ(painter->pictures_kept(), 1u);
    EXPECT_EQ(painter->pictures_to_make(*layout.tree, box), (std::vector<W>{all[0], all[2]}));
    painter->make_picture(all[1]);  // kept already
    EXPECT_EQ(painter->pictures_kept(), 1u);
    painter->preload(*layout.tree, box);
    EXPECT_EQ(painter->pictures_kept(), 3u);
    EXPECT_TRUE(painter->pictures_to_make(*layout.tree, box).empty());
  }
}

}  // namespace
}  // namespace souk::sdl
