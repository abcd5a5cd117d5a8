/*
 * Stores the window's placement as four integers and matches it against the displays found later.
 * Reading checks only types and a positive size; whether the result suits the displays is left to
 * fit_placement, which never touches the store.
 */
#include "backends/sdl/window_placement.h"

#include <array>
#include <cstdint>
#include <variant>

namespace souk::sdl {

namespace {

// The store functions index this by position, so its order must stay that of Placement's fields.
constexpr std::array<const char*, 4> kKeys{"souk_window_x", "souk_window_y", "souk_window_w",
                                           "souk_window_h"};

bool holds(DisplayArea d, const Placement& p) { return p.w <= d.w && p.h <= d.h; }

// The far edges in 64 bits: a kept place near the 32-bit limit (the store holds whatever it was
// given) would overflow the sum of an int.
std::int64_t far_edge(int start, int length) {
  return static_cast<std::int64_t>(start) + static_cast<std::int64_t>(length);
}

bool lies_on(DisplayArea d, const Placement& p) {
  return holds(d, p) && p.x >= d.x && p.y >= d.y && far_edge(p.x, p.w) <= far_edge(d.x, d.w) &&
         far_edge(p.y, p.h) <= far_edge(d.y, d.h);
}

}  // namespace

std::optional<Placement> read_placement(SettingsStore& store) {
  std::array<std::int32_t, 4> v{};
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const std::optional<StoreValue> found = store.find(kKeys[i]);
    if (!found || !std::holds_alternative<std::int32_t>(*found)) return std::nullopt;
    v[i] = std::get<std::int32_t>(*found);
  }
  // Negative x and y pass, since a display left of or above the main one has such coordinates.
  if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
  return Placement{v[0], v[1], v[2], v[3]};
}

bool write_placement(SettingsStore& store, Placement p) {
  return store.write_group({{kKeys[0], p.x}, {kKeys[1], p.y}, {kKeys[2], p.w}, {kKeys[3], p.h}});
}

std::optional<Fitted> fit_placement(Placement saved, const std::vector<DisplayArea>& displays,
                                    int min_w, int min_h) {
  if (saved.w < min_w || saved.h < min_h) return std::nullopt;
  bool any_holds = false;
  for (const DisplayArea& d : displays) {
    if (lies_on(d, saved)) return Fitted{saved.w, saved.h, saved.x, saved.y};
    any_holds = any_holds || holds(d, saved);
  }
  if (!any_holds) return std::nullopt;
  // For example, 540 x 960 kept at (1800, 0) with one 1920 x 1080 display at the origin: the right
  // edge, 2340, passes 1920, so only the size survives.
  return Fitted{saved.w, saved.h, std::nullopt, std::nullopt};
}

}  // namespace souk::sdl
