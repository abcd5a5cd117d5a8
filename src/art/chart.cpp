// The end-of-match chart: each seat's money over the match as a line in the seat's colour, with
// the seat's number at the line's end, so that close colours (seat 0's blue, seat 3's violet)
// are told apart by the number as well.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "art/pictures.h"
#include "base/colour.h"

namespace souk::art {

namespace {

constexpr int kTop = 1000;  // the highest value of a point

Col seat_colour(std::size_t seat) {
  const Rgba& c = player_colors[std::min(seat, player_colors.size() - 1)];
  return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}

// Dark numbers on the light seat colours, white ones on the dark.
Col ink_on(Col ground) {
  const float light = 0.299f * ground.r + 0.587f * ground.g + 0.114f * ground.b;
  return light > 0.55f ? kInk : kWhite;
}

bool read_values(std::string_view text, std::vector<int>& out) {
  while (!text.empty()) {
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || v < 0 || v > kTop) return false;
    out.push_back(v);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty()) break;
    if (text.front() != ',') return false;
    text.remove_prefix(1);
  }
  return !out.empty();
}

struct ChartData {
  bool from_right = false;
  int zero = -1;  // where money 0 lies, 0..kTop, or -1 off the chart
  std::vector<std::vector<int>> series;
};

// "chart/<l|r>/<zero|->/<series>/<series>...", each series its points as numbers 0..1000
// separated by commas; every series of one length.
bool parse(std::string_view picture, ChartData& data) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at <= picture.size();) {
    const std::size_t slash = std::min(picture.find('/', at), picture.size());
    parts.push_back(picture.substr(at, slash - at));
    at = slash + 1;
  }
  if (parts.size() < 3 || parts[0] != "chart" || (parts[1] != "l" && parts[1] != "r")) return false;
  data.from_right = parts[1] == "r";
  if (parts[2] != "-") {
    std::vector<int> zero;
    if (!read_values(parts[2], zero) || zero.size() != 1) return false;
    data.zero = zero.front();
  }
  for (std::size_t i = 3; i < parts.size() && data.series.size() < player_colors.size(); ++i) {
    std::vector<int> points;
    if (!read_values(parts[i], points)) return false;
    if (!data.series.empty() && points.size() != data.series.front().size()) return false;
    data.series.push_back(std::move(points));
  }
  return true;
}

void draw(Canvas& c, const ChartData& data) {
  const Box f = c.frame();
  const float h = f.y1 - f.y0;
  // A number's height: six of them fit one above the other.
  const float most = static_cast<float>(std::max<std::size_t>(data.series.size(), 1));
  const float badge = std::clamp(std::min(h * 0.09f, h / (most * 1.9f + 1.2f)), 4.f, 11.f);
  const float pad = badge * 1.1f;
  const float label_room = badge * 2.4f;
  // Time runs from the reading side; the numbers stand where the lines end.
  const float x0 = data.from_right ? f.x1 - pad : f.x0 + pad;
  const float x1 = data.from_right ? f.x0 + label_room : f.x1 - label_room;
  const float y_low = f.y1 - pad, y_high = f.y0 + pad;
  const auto y_of = [&](int v) { return lerp(y_low, y_high, static_cast<float>(v) / kTop); };
  const float line = std::max(h * 0.018f, c.pixel() * 1.6f);

  c.fill(rect(std::min(x0, x1), y_high, std::max(x0, x1), y_low), alpha(kWhite, 0.55f));
  for (int k = 0; k <= 4; ++k) {
    const float y = lerp(y_low, y_high, k / 4.f);
    c.fill(segment({x0, y}, {x1, y}, c.pixel()), alpha(kInk, 0.15f));
  }
  if (data.zero >= 0) c.fill(segment({x0, y_of(data.zero)}, {x1, y_of(data.zero)}, c.pixel() * 1.5f), alpha(kInk, 0.55f));
  if (data.series.empty()) return;

  const std::size_t n = data.series.front().size();
  const auto x_of = [&](std::size_t k) { return n < 2 ? x1 : lerp(x0, x1, static_cast<float>(k) / static_cast<float>(n - 1)); };
  for (std::size_t s = 0; s < data.series.size(); ++s) {
    const std::vector<int>& points = data.series[s];
    const auto each_piece = [&](float width, const Col& colour) {
      if (n < 2) return c.fill(circle({x_of(0), y_of(points[0])}, width), colour);
      for (std::size_t k = 1; k < n; ++k)
        c.fill(segment({x_of(k - 1), y_of(points[k - 1])}, {x_of(k), y_of(points[k])}, width), colour);
    };
    each_piece(line + c.pixel() * 1.6f, alpha(kInk, 0.8f));
    each_piece(line, seat_colour(s));
  }

  // The numbers at the lines' ends, pushed apart where lines end close together.
  std::vector<std::pair<float, std::size_t>> ends;
  for (std::size_t s = 0; s < data.series.size(); ++s) ends.emplace_back(y_of(data.series[s].back()), s);
  std::sort(ends.begin(), ends.end());
  const float apart = badge * 1.9f;
  const float top = f.y0 + badge, bottom = f.y1 - badge;
  for (std::size_t i = 0; i < ends.size(); ++i)
    ends[i].first = std::clamp(i ? std::max(ends[i].first, ends[i - 1].first + apart) : ends[i].first, top, bottom);
  for (std::size_t i = ends.size(); i-- > 1;)
    ends[i - 1].first = std::min(ends[i - 1].first, ends[i].first - apart);
  const float label_x = data.from_right ? x1 - badge * 1.2f : x1 + badge * 1.2f;
  for (const auto& [y, s] : ends) {
    const V at{label_x, y};
    c.fill(segment({x1, y_of(data.series[s].back())}, at, c.pixel() * 1.2f), alpha(kInk, 0.6f));
    const Col ground = seat_colour(s);
    number_badge(c, std::to_string(s), at, badge, ground, ink_on(ground));
  }
}

}  // namespace

bool money_chart(Canvas& c, std::string_view picture) {
  ChartData data;
  if (!parse(picture, data)) return false;
  draw(c, data);
  return true;
}

}  // namespace souk::art
