// The catalogue of the game's pictures: each name and its painter.
//
// The rasterizer is in raster.h (shapes.cpp, paint.cpp, canvas.cpp); the painters, by subject, in
// motifs.cpp, tiles*.cpp, dice.cpp, portraits.cpp, tokens.cpp, icons.cpp and panel_art.cpp.
#include "art/artwork.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "art/pictures.h"
#include "base/colour.h"

namespace souk {
namespace {

using namespace art;

using Painter = std::function<void(Canvas&)>;

// Pads to at least two digits, so 7 gives "07" and the board squares are named "inter/00" to
// "inter/25". Callers must pad the same way, since draw_picture matches names exactly.
std::string two_digits(int k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", k);
  return buf;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid and later calls only read it. The order of the entries is the order picture_names reports.
const std::vector<std::pair<std::string, Painter>>& catalogue() {
  static const std::vector<std::pair<std::string, Painter>> entries = [] {
    std::vector<std::pair<std::string, Painter>> e;
    for (int k = 0; k < 26; ++k) e.emplace_back("inter/" + two_digits(k), [k](Canvas& c) { board_square(c, false, k); });
    for (int k = 0; k < 26; ++k) e.emplace_back("arab/" + two_digits(k), [k](Canvas& c) { board_square(c, true, k); });
    for (int n = 1; n <= 6; ++n) e.emplace_back("dice/" + std::to_string(n), [n](Canvas& c) { die_face(c, n); });
    for (int s = 0; s < 6; ++s) e.emplace_back("seat/" + std::to_string(s), [s](Canvas& c) { portrait(c, s); });
    for (int s = 0; s < 6; ++s) e.emplace_back("token/" + std::to_string(s), [s](Canvas& c) { token(c, s); });
    e.emplace_back("mark/owner", [](Canvas& c) { owner_mark(c); });
    // The number in the name is an index into player_colors: picture_for_tint builds these names
    // from it, so the two must stay in step.
    for (int s = 0; s < 6; ++s) e.emplace_back("mark/owner/" + std::to_string(s), [s](Canvas& c) { owner_mark(c, s); });
    e.emplace_back("icon/money", icon_money);
    e.emplace_back("icon/assets", icon_assets);
    e.emplace_back("icon/oil", icon_oil);
    e.emplace_back("icon/score", icon_score);
    e.emplace_back("icon/best", icon_best);
    e.emplace_back("icon/price", icon_price);
    e.emplace_back("icon/revenue", icon_revenue);
    e.emplace_back("icon/sound", icon_sound);
    e.emplace_back("icon/muted", icon_muted);
    e.emplace_back("icon/stats", icon_stats);
    e.emplace_back("icon/help", icon_help);
    e.emplace_back("icon/settings", icon_settings);
    e.emplace_back("board/emblem", board_emblem);
    e.emplace_back("art/logo", logo);
    e.emplace_back("art/spinner", spinner);
    e.emplace_back("art/prison", prison_art);
    e.emplace_back("art/debt", debt_art);
    e.emplace_back("art/result", result_art);
    e.emplace_back("art/loss", loss_art);
    e.emplace_back("art/offline", offline_art);
    // The chart before it is given its lines (any other "chart/..." name is drawn from its data).
    e.emplace_back("chart/l/-", [](Canvas& c) { money_chart(c, "chart/l/-"); });
    return e;
  }();
  return entries;
}

}  // namespace

// Looks the name up in the catalogue by exact match, then tries it as a chart. A name that is
// neither, or a chart name money_chart returns false for, gets the placeholder, so a wrong name
// still yields an image.
Image draw_picture(std::string_view name, int w, int h) {
  Canvas c(w, h);
  const auto& entries = catalogue();
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
  if (it != entries.end()) it->second(c);
  else if (!name.starts_with("chart/") || !money_chart(c, name)) placeholder(c);
  return c.image();
}

// Swaps the plain owner mark for a seat's own one when the tint is exactly that seat's colour: the
// colour of player_colors[2] gives "mark/owner/2" with the flag false. Any other picture or colour
// comes back under its own name with the flag true.
TintedPicture picture_for_tint(std::string_view picture, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (picture == "mark/owner")
    for (std::size_t seat = 0; seat < player_colors.size(); ++seat) {
      const Rgba& c = player_colors[seat];
      // Alpha takes no part in the match, and the first seat with the colour wins.
      if (c.r == r && c.g == g && c.b == b) return {"mark/owner/" + std::to_string(seat), false};
    }
  return {std::string(picture), true};
}

// Of the charts only "chart/l/-" is listed, as those drawn from data have no catalogue entry.
std::vector<std::string> picture_names() {
  std::vector<std::string> names;
  for (const auto& e : catalogue()) names.push_back(e.first);
  return names;
}

}  // namespace souk
