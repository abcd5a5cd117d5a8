/*
 * Picks the layout shape before each frame and logs it after a draw. The first screen's shape and
 * later changes share one choice, shape_for, where a held name that exists wins over the window's
 * size. The application is told only when the chosen name differs from its own.
 */
#include "app/window_shape.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace souk {

ShapeFollower::ShapeFollower() {
  const char* log = std::getenv("SOUK_LOG_LAYOUT");
  log_ = log && std::strcmp(log, "1") == 0;
}

std::string ShapeFollower::shape_for(const LayoutShapes& shapes, Vec2 size) const {
  const LayoutShape* held = held_.empty() ? nullptr : shapes.find(held_);
  return held ? held->name : shapes.for_window(size.x, size.y).name;
}

void ShapeFollower::follow(Application& app, const sdl::Window& window) {
  const std::string shape = shape_for(app.shapes(), window.size());
  if (shape != app.shape()) app.set_shape(shape);
}

void ShapeFollower::drawn(const Application& app, const sdl::Window& window) {
  if (!log_) return;
  const Vec2 canvas = window.canvas();
  char line[160];
  std::snprintf(line, sizeof line, "%s %gx%g scale %.4f", app.shape().c_str(),
                static_cast<double>(canvas.x), static_cast<double>(canvas.y),
                static_cast<double>(window.scale()));
  // Compared as printed text, so a change too small for the printed digits logs nothing.
  if (logged_ == line) return;
  logged_ = line;
  std::fprintf(stderr, "souk: layout %s\n", line);
}

}  // namespace souk
