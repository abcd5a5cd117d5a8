// Renders the game's pictures into one contact-sheet PNG, to look at the artwork without running
// the game.
//
//   artwork_sheet OUT.png [CELL[xZOOM]] [PREFIX...]
//
// CELL is the size each picture is drawn at (default 128), ZOOM enlarges each pixel into a
// ZOOM x ZOOM square, to judge small pictures ("26x4"); PREFIX limits the sheet to names that
// start with it ("inter/", "arab/", "icon/"). Pictures sit on a light and a dark tile alternately,
// so both transparent edges and light pictures show. Drawing time is printed on standard output.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "art/artwork.h"
#include "tools/png.h"

namespace {

std::uint32_t over(std::uint32_t dst, std::uint32_t src) {
  const unsigned a = src & 0xff;
  std::uint32_t out = 0xff;
  for (int s = 24; s >= 8; s -= 8) {
    const unsigned d = (dst >> s) & 0xff, c = (src >> s) & 0xff;
    out |= ((c * a + d * (255 - a) + 127) / 255) << s;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [CELL] [PREFIX...]\n", argv[0]);
    return 2;
  }
  const int cell = argc > 2 ? std::max(1, std::atoi(argv[2])) : 128;
  const char* x = argc > 2 ? std::strchr(argv[2], 'x') : nullptr;
  const int zoom = x ? std::max(1, std::atoi(x + 1)) : 1;
  std::vector<std::string> prefixes(argv + std::min(argc, 3), argv + argc);

  std::vector<std::string> names;
  for (const std::string& n : souk::picture_names()) {
    bool wanted = prefixes.empty();
    for (const std::string& p : prefixes) wanted = wanted || n.rfind(p, 0) == 0;
    if (wanted) names.push_back(n);
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<souk::Image> pictures;
  for (const std::string& n : names) {
    // The owner mark is a strip: draw it as one, the way the board uses it.
    if (n == "mark/owner") pictures.push_back(souk::draw_picture(n, std::max(1, cell / 8), cell));
    else pictures.push_back(souk::draw_picture(n, cell, cell));
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu pictures at %dx%d in %.1f ms\n", names.size(), cell, cell, ms);

  const int pad = 6, shown = cell * zoom;
  const int columns = std::min<int>(std::max(1, 1120 / (shown + 2 * pad)), static_cast<int>(std::max<std::size_t>(names.size(), 1)));
  const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
  souk::Image sheet;
  sheet.w = columns * (shown + 2 * pad);
  sheet.h = std::max(1, rows) * (shown + 2 * pad);
  sheet.rgba.assign(static_cast<std::size_t>(sheet.w) * static_cast<std::size_t>(sheet.h), 0xeee3cfff);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int cx = static_cast<int>(i) % columns * (shown + 2 * pad), cy = static_cast<int>(i) / columns * (shown + 2 * pad);
    const std::uint32_t ground = (static_cast<int>(i) % columns + static_cast<int>(i) / columns) % 2 ? 0x6b4a32ff : 0xf6ecd8ff;
    for (int y = 0; y < shown + 2 * pad; ++y)
      for (int x = 0; x < shown + 2 * pad; ++x)
        sheet.rgba[static_cast<std::size_t>(cy + y) * static_cast<std::size_t>(sheet.w) + static_cast<std::size_t>(cx + x)] = ground;
    const souk::Image& p = pictures[i];
    for (int y = 0; y < p.h * zoom; ++y)
      for (int x = 0; x < p.w * zoom; ++x) {
        auto& d = sheet.rgba[static_cast<std::size_t>(cy + pad + y) * static_cast<std::size_t>(sheet.w) +
                             static_cast<std::size_t>(cx + pad + x)];
        d = over(d, p.rgba[static_cast<std::size_t>(y / zoom) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(x / zoom)]);
      }
  }
  if (!souk::write_png(argv[1], sheet)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
