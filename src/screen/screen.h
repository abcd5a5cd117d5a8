// A loaded screen: its element tree, its controller and service components, and the frame steps
// that run them. Creating a screen checks its layout against the components: an unknown
// operation, a missing element or a list of the wrong length throws LayoutError.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/component.h"
#include "screen/element.h"
#include "screen/layout.h"

namespace souk {

// Makes the component of `kind` ("Scene", "z_Ads", ...) on `element`; null for an unknown kind.
// `controller` is the screen's controller, built first, for the components built after it (null
// while the controller itself is built): a component that works with it is handed it here.
using ComponentFactory = std::function<std::unique_ptr<Component>(
    std::string_view kind, Services&, ElementTree&, Element&, Component* controller)>;

class Screen {
 public:
  // Builds the screen from a loaded layout. The controller sits on the root element; every
  // element with a "component" gets that component, in layout order. Then each component's
  // on_assembled runs, and the operations are collected and every control's binding checked.
  Screen(Layout layout, Services& services, const ComponentFactory& factory);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int number() const { return number_; }
  ElementTree& tree() { return *tree_; }
  Component& controller() { return *components_.front(); }
  // Components in layout order; the controller first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* find_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // Creation handlers, in layout order.
  void create();
  // Runs the operation bound to `control`. The caller has checked that it can be pressed.
  void press(const Element& control);
  // What the person typed this frame, to the components (Component::on_typed).
  void type(std::string_view typed, int erased);
  void apply_callbacks();
  void run_frame_handlers();
  void tick_routines();
  void step_physics() { tree_->step_physics(); }

  // For a frame loop that sleeps while nothing moves: when the earliest routine of any component
  // may resume (see RoutineRunner::next_wake; a time at or before now means the next frame).
  // A token glide is a routine that waits one frame at a time, so while a token glides this is
  // the next frame; its body's pending move is carried over within each frame and is never left
  // pending between frames.
  std::optional<Micros> next_wake() const;

 private:
  void build(const std::string& controller_kind, Services& services, const ComponentFactory& factory);
  void destroy_components();

  int number_;
  std::unique_ptr<ElementTree> tree_;
  std::vector<std::unique_ptr<Component>> components_;
  OperationTable operations_;
};

}  // namespace souk
