/*
 * Works out which controls the keyboard can reach and which one has the focus. Moves and
 * activation use a freshly built reading order of the pressable controls. The focus itself is kept
 * as a name and looked up in the tree at each call, so no element pointer is held between calls.
 * Tab steps through the order, while arrows compare distances between centres. The name of the
 * last default control seen lets a refresh tell one that has just come up from one already there.
 */
#include "backends/sdl/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace souk::sdl {

namespace {

Vec2 centre(const Element& e) { return Vec2{e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2}; }

// How far `to` lies from `from` in the direction `how`, and across it; negative `along` when it
// lies elsewhere.
struct Offset {
  float along, across;
};

Offset offset(const Element& from, const Element& to, FocusMove how) {
  const Vec2 a = centre(from), b = centre(to);
  switch (how) {
    case FocusMove::Up: return {a.y - b.y, std::abs(a.x - b.x)};
    case FocusMove::Down: return {b.y - a.y, std::abs(a.x - b.x)};
    case FocusMove::Left: return {a.x - b.x, std::abs(a.y - b.y)};
    case FocusMove::Right: return {b.x - a.x, std::abs(a.y - b.y)};
    default: return {-1, 0};
  }
}

// The nearest control on the `how` side of `from`: sideways distance counts double, so that the
// next one in a line wins over a nearer one off it.
const Element* nearest(const std::vector<const Element*>& order, const Element& from, FocusMove how) {
  const Element* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (const Element* e : order) {
    if (e == &from) continue;
    const Offset o = offset(from, *e, how);
    // Controls behind, or less than a pixel ahead, are no candidates, which also rules out
    // everything for a move that is not an arrow (`along` is -1).
    if (o.along < 1) continue;
    // One 100 ahead in line scores 100 and beats one 40 ahead but 40 aside, which scores 120. On a
    // tie the earlier in reading order stays.
    const float score = o.along + 2 * o.across;
    if (score < best_score) {
      best_score = score;
      best = e;
    }
  }
  return best;
}

// The first default control among `order`, or null.
const Element* default_in(const std::vector<const Element*>& order) {
  for (const Element* e : order)
    if (e->default_control()) return e;
  return nullptr;
}

}  // namespace

std::vector<const Element*> focus_order(const ElementTree& tree) {
  std::vector<const Element*> pressable;
  for (const auto& e : tree.elements())
    if (tree.can_press(*e)) pressable.push_back(e.get());
  std::stable_sort(pressable.begin(), pressable.end(),
                   [](const Element* a, const Element* b) { return a->rect.y < b->rect.y; });
  std::vector<const Element*> order;
  std::size_t row_start = 0;
  while (row_start < pressable.size()) {
    // The first control alone sets the row's depth: with y 10 and h 40 it takes tops below 50, and
    // a top at 50 starts a new row. This relies on the sort by y above.
    const Rect& first = pressable[row_start]->rect;
    std::size_t row_end = row_start + 1;
    while (row_end < pressable.size() && pressable[row_end]->rect.y < first.y + first.h) ++row_end;
    std::vector<const Element*> row(pressable.begin() + static_cast<std::ptrdiff_t>(row_start),
                                    pressable.begin() + static_cast<std::ptrdiff_t>(row_end));
    if (tree.right_to_left())
      std::stable_sort(row.begin(), row.end(), [](const Element* a, const Element* b) {
        return a->rect.x + a->rect.w > b->rect.x + b->rect.w;
      });
    else
      std::stable_sort(row.begin(), row.end(),
                       [](const Element* a, const Element* b) { return a->rect.x < b->rect.x; });
    order.insert(order.end(), row.begin(), row.end());
    row_start = row_end;
  }
  return order;
}

const Element* Focus::current(const ElementTree& tree) const {
  if (!visible_ || name_.empty()) return nullptr;
  const Element* e = tree.find(name_);
  return e && tree.can_press(*e) ? e : nullptr;
}

void Focus::move(const ElementTree& tree, FocusMove how) {
  const bool was_visible = visible_;
  visible_ = true;
  const std::vector<const Element*> order = focus_order(tree);
  note_default(order);
  if (order.empty()) {
    name_.clear();
    return;
  }
  const Element* now = current(tree);
  // The first key only shows where the focus is, when it is on a control already.
  if (!was_visible && now) return;
  if (!now) {
    const Element* lead = default_in(order);
    focus_on(lead ? lead : how == FocusMove::Previous ? order.back() : order.front());
    return;
  }
  const auto at = std::find(order.begin(), order.end(), now) - order.begin();
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  switch (how) {
    case FocusMove::Next: focus_on(order[static_cast<std::size_t>((at + 1) % n)]); break;
    // Adding n keeps the remainder from going negative: of 3 controls, 0 steps back to (0 + 3 - 1)
    // % 3 = 2.
    case FocusMove::Previous: focus_on(order[static_cast<std::size_t>((at + n - 1) % n)]); break;
    default:
      if (const Element* e = nearest(order, *now, how)) focus_on(e);
      break;
  }
}

const Element* Focus::activate(const ElementTree& tree) {
  if (const Element* e = current(tree)) return e;
  visible_ = true;
  const std::vector<const Element*> order = focus_order(tree);
  note_default(order);
  if (const Element* lead = default_in(order)) {
    focus_on(lead);
    return lead;
  }
  // The ring is visible by now, so `current` can find a focus that was merely hidden, and that one
  // is kept.
  if (!current(tree)) focus_on(order.empty() ? nullptr : order.front());
  return order.size() == 1 ? order.front() : nullptr;
}

void Focus::note_default(const std::vector<const Element*>& order) {
  const Element* lead = default_in(order);
  default_up_ = lead ? lead->name() : std::string();
}

void Focus::refresh(const ElementTree& tree) {
  // Without the ring nothing is owed to the keyboard: a mouse player's frames cost nothing here.
  if (!visible_) return;
  const std::vector<const Element*> order = focus_order(tree);
  const Element* lead = default_in(order);
  // Compared by name with the last one noted. A default control that went away left an empty name
  // behind, so its return counts as coming up and takes the focus again.
  const bool lead_came_up = lead && lead->name() != default_up_;
  default_up_ = lead ? lead->name() : std::string();
  if (lead_came_up) {
    focus_on(lead);
    return;
  }
  if (current(tree)) return;
  focus_on(lead ? lead : order.empty() ? nullptr : order.front());
}

}  // namespace souk::sdl
