// The layouts' shape follows the window's: a window wider than it is tall gets the landscape
// layouts, a tall phone the tall portrait ones (LayoutShapes::for_window over the layout folder's
// shapes.json), chosen before the first screen is built and changed whenever the window is
// resized or turned. The change is the application's (Application::set_shape): the screen on
// display takes the other shape's geometry and goes on as it was.
//
// With SOUK_LOG_LAYOUT=1 in the environment, every new shape or scale is written to standard
// error once it is drawn ("souk: layout NAME 1600x900 scale 0.8000": the shape, its canvas, and
// output pixels per canvas pixel), for tests that wait for a resize to take effect and check the
// size of the text.
#pragma once

#include <string>

#include "backends/sdl/window.h"
#include "runtime/application.h"

namespace souk {

class ShapeFollower {
 public:
  ShapeFollower();

  // Before each frame: the shape for the window's size now, or the one asked for with `hold`.
  void follow(Application& app, const sdl::Window& window);
  // The name of the shape `follow` would take for a window of `size`: for the application to
  // start in, so that the first frame needs no other shape's layouts.
  std::string shape_for(const LayoutShapes& shapes, Vec2 size) const;
  // Keeps the layouts in the named shape from now on; a name no shape has is passed over.
  void hold(std::string name) { held_ = std::move(name); }
  // After each draw that presented: the log line, when the shape or the scale is new.
  void drawn(const Application& app, const sdl::Window& window);

 private:
  bool log_ = false;
  std::string held_;
  std::string logged_;
};

}  // namespace souk
