// The pictures the window keeps, on a software renderer of its own (no display needed).
#include "backends/sdl/tree_painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "screen/layout.h"

namespace souk::sdl {
namespace {

// Every match's chart is a picture of its own name: drawing one after another keeps only the
// newest, while the other pictures stay kept.
TEST(TreePainter, KeepsOnlyTheNewestChart) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    FontBook fonts;
    LabelText labels(renderer, fonts);
    TreePainter painter(renderer, labels);
    Layout layout = LayoutLoader::load_text(
        R"({"screen": 0, "controller": "MainMenu", "canvas": [200, 100],
            "root": {"name": "root", "rect": [0, 0, 200, 100], "children": [
              {"name": "icon", "rect": [0, 0, 40, 40], "picture": "icon/stats"},
              {"name": "chart", "rect": [40, 0, 160, 100], "picture": "chart/l/-"}]}})",
        "chart.json");
    const Letterbox box(Vec2{200, 100}, 200, 100, 200, 100);
    painter.start(*layout.tree);
    painter.paint_all(*layout.tree, box, "");
    EXPECT_EQ(painter.pictures_kept(), 2u);
    for (const char* chart : {"chart/l/0/0,1000/1000,0", "chart/r/0/0,500/500,0", "chart/l/-"}) {
      layout.tree->find("chart")->set_picture(chart);
      painter.paint_all(*layout.tree, box, "");
      EXPECT_EQ(painter.pictures_kept(), 2u) << chart;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace souk::sdl
