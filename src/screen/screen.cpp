/*
 * Assembles a screen from its layout, drives its components frame by frame and takes it down
 * again. Building goes in passes: the controller, then the components in layout order, then
 * on_assembled, then one shared operation table that the controls are checked against. The frame
 * steps walk the components in that same order, while teardown runs backwards.
 */
#include "screen/screen.h"

namespace souk {

Screen::Screen(Layout layout, Services& services, const ComponentFactory& factory)
    : number_(layout.screen), tree_(std::move(layout.tree)) {
  // A constructor that throws never gets its destructor run, so the components built so far are
  // destroyed here before the error goes on.
  try {
    build(layout.controller, services, factory);
  } catch (...) {
    destroy_components();  // as the destructor would: a screen that fails to build has none
    throw;
  }
}

void Screen::destroy_components() {
  // The last created first: a service component may hold on to the controller (it listens to
  // the game screen's match events) until it is gone.
  while (!components_.empty()) components_.pop_back();
}

void Screen::build(const std::string& controller_kind, Services& services, const ComponentFactory& factory) {
  const std::string& file = tree_->source_file();
  Element* root = tree_->root();
  auto controller = factory(controller_kind, services, *tree_, *root, nullptr);
  if (!controller) throw LayoutError(file + ": unknown controller \"" + controller_kind + "\"");
  // Must go in first: components_.front() is what later components are handed as their controller.
  components_.push_back(std::move(controller));
  for (const auto& e : tree_->elements()) {
    if (e->component().empty()) continue;
    auto c = factory(e->component(), services, *tree_, *e, components_.front().get());
    if (!c) throw LayoutError(file + ": " + e->name() + ": unknown component \"" + e->component() + "\"");
    components_.push_back(std::move(c));
  }
  // A separate pass, so that a component's on_assembled can count on every other one being built.
  for (const auto& c : components_) c->on_assembled();
  for (const auto& c : components_) {
    OperationTable ops;
    c->add_operations(ops);
    for (auto& [name, op] : ops) {
      // emplace keeps the first entry and reports false for a name already taken, whichever
      // component offered it.
      if (!operations_.emplace(name, std::move(op)).second)
        throw LayoutError(file + ": operation \"" + name + "\" is offered twice");
    }
  }
  for (const auto& e : tree_->elements()) {
    if (e->is_control() && !operations_.count(e->operation()))
      throw LayoutError(file + ": " + e->name() + ": unknown operation \"" + e->operation() + "\"");
  }
}

Screen::~Screen() {
  // Routines go first, while every component they may point into still exists.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->routines().clear();
  destroy_components();
}

void Screen::create() {
  for (const auto& c : components_) c->on_create();
}

void Screen::press(const Element& control) {
  auto it = operations_.find(control.operation());
  if (it == operations_.end()) return;
  // Observers hear of the press before the operation changes anything.
  tree_->notify([&](ScreenObserver& o) { o.on_press(control); });
  it->second();
}

void Screen::type(std::string_view typed, int erased) {
  for (const auto& c : components_) c->on_typed(typed, erased);
}

void Screen::apply_callbacks() {
  for (const auto& c : components_) c->apply_callbacks();
}

void Screen::run_frame_handlers() {
  for (const auto& c : components_)
    if (c->enabled()) c->on_frame();
}

void Screen::tick_routines() {
  for (const auto& c : components_) c->routines().tick();
}

std::optional<Micros> Screen::next_wake() const {
  std::optional<Micros> earliest;
  for (const auto& c : components_) {
    const auto wake = c->routines().next_wake();
    // Components with no wake time are passed over; wakes of 50, none and 30 give 30, and nothing
    // is returned when none has one.
    if (wake && (!earliest || *wake < *earliest)) earliest = wake;
  }
  return earliest;
}

}  // namespace souk
