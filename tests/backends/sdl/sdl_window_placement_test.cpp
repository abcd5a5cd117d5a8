/*
 * Checks how a window's position and size survive between runs: written to a key-value store, read
 * back, then fitted to the displays present. Reading gives nothing unless the record is complete
 * and usable. Fitting has three outcomes: size and position kept, size kept without a position, or
 * nothing kept. The tests use an in-memory store and plain display rectangles, so no window is
 * opened.
 */
#include "backends/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "backends/headless/headless.h"

namespace souk::sdl {
namespace {

TEST(WindowPlacement, KeptAndReadBack) {
  MemoryStore store;
  EXPECT_FALSE(read_placement(store)) << "nothing kept yet";
  ASSERT_TRUE(write_placement(store, Placement{-30, 40, 800, 700}));
  const auto p = read_placement(store);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, -30);
  EXPECT_EQ(p->y, 40);
  EXPECT_EQ(p->w, 800);
  EXPECT_EQ(p->h, 700);
  // Pins the key itself, since the damaged-record cases below overwrite single values by key name.
  EXPECT_EQ(store.get_int("souk_window_w", 0), 800);
}

TEST(WindowPlacement, AnIncompleteOrDamagedRecordIsNoPlacement) {
  struct Case {
    const char* what;
    const char* key;
    StoreValue value;
  };
  const Case cases[] = {
      {"a width of 0", "souk_window_w", std::int32_t{0}},
      {"a negative height", "souk_window_h", std::int32_t{-5}},
      {"a text for a number", "souk_window_x", std::string("left")},
  };
  for (const Case& c : cases) {
    MemoryStore store;
    // Starts from a good record, so the one value overwritten next is the sole reason for the
    // refusal.
    write_placement(store, Placement{10, 10, 500, 600});
    if (std::holds_alternative<std::int32_t>(c.value))
      store.set_int(c.key, std::get<std::int32_t>(c.value));
    else
      store.set_text(c.key, std::get<std::string>(c.value));
    EXPECT_FALSE(read_placement(store)) << c.what;
  }
  // Both sizes are valid here; the absent x and y alone must make the read fail.
  MemoryStore partial;
  partial.set_int("souk_window_w", 500);
  partial.set_int("souk_window_h", 600);
  EXPECT_FALSE(read_placement(partial)) << "no place";
}

TEST(WindowPlacement, FitsOnlyWhatTheDisplaysStillHold) {
  const std::vector<DisplayArea> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    Placement saved;
    std::vector<DisplayArea> displays;
    bool kept;
    bool placed;
  };
  // For example, x 1700 plus width 540 ends at 2240, past the first display's edge at 1920, so the
  // size stays but the place is dropped. A height of 1200 exceeds both 1080 and 1024, so nothing
  // is kept.
  const Case cases[] = {
      {"on the first display", {100, 50, 540, 960}, two, true, true},
      {"on the second display", {2000, 20, 540, 960}, two, true, true},
      {"across both displays: size kept, centred", {1700, 20, 540, 960}, two, true, false},
      {"its display is gone: size kept, centred", {2000, 20, 540, 960}, {{0, 0, 1920, 1080}}, true, false},
      {"off every display", {-3000, -3000, 540, 960}, two, true, false},
      {"taller than every display now", {0, 0, 540, 1200}, two, false, false},
      {"smaller than the window may be", {0, 0, 100, 200}, two, false, false},
      {"no display known", {0, 0, 540, 960}, {}, false, false},
      {"exactly the display", {0, 0, 1920, 1080}, two, true, true},
      // A damaged or hand-edited record at the 32-bit limits: no sum of its edges may overflow.
      {"a place at the largest int", {INT32_MAX, INT32_MAX, 540, 960}, two, true, false},
      {"a place at the smallest int", {INT32_MIN, INT32_MIN, 540, 960}, two, true, false},
      {"a display at the far end of the ints", {INT32_MAX - 600, 0, 540, 960},
       {{INT32_MAX - 1000, 0, 1000, 1080}}, true, true},
      {"beyond a display at the far end", {INT32_MAX - 500, 0, 540, 960},
       {{INT32_MAX - 1000, 0, 1000, 1080}}, true, false},
  };
  for (const Case& c : cases) {
    // 135 by 240 is the smallest size accepted, which the 100 by 200 case falls below.
    const std::optional<Fitted> f = fit_placement(c.saved, c.displays, 135, 240);
    ASSERT_EQ(f.has_value(), c.kept) << c.what;
    if (!f) continue;
    EXPECT_EQ(f->w, c.saved.w) << c.what;
    EXPECT_EQ(f->h, c.saved.h) << c.what;
    // x and y come as a pair: both set when the place is kept, both empty otherwise.
    EXPECT_EQ(f->x.has_value(), c.placed) << c.what;
    EXPECT_EQ(f->y.has_value(), c.placed) << c.what;
    if (c.placed) {
      EXPECT_EQ(*f->x, c.saved.x) << c.what;
      EXPECT_EQ(*f->y, c.saved.y) << c.what;
    }
  }
}

}  // namespace
}  // namespace souk::sdl
