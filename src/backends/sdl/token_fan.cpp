#include "backends/sdl/token_fan.h"

#include <cmath>
#include <cstddef>

#include "screen/board_places.h"

namespace souk::sdl {

namespace {



// The place of token `k` of `n` on one spot, in canvas pixels from the spot: up to three in a
// row, four as a square, five and six as a row of three over a row of the rest, each row centred.
Vec2 place(std::size_t k, std::size_t n) {
  if (n <= 1) return {};
  if (n <= 3) {
    const float first = -kFanAcross * static_cast<float>(n - 1) / 2;
    return {first + kFanAcross * static_cast<float>(k), 0};
  }
  const std::size_t across = n == 4 ? 2 : 3;
  const std::size_t row = k < across ? 0 : 1;
  const std::size_t in_row = row == 0 ? across : n - across;
  const std::size_t column = k - row * across;
  const float first = -kFanAcross * static_cast<float>(in_row - 1) / 2;
  return {first + kFanAcross * static_cast<float>(column), (row == 0 ? -0.5f : 0.5f) * kFanDown};
}

}  // namespace

int square_stood_on(int seat, Vec2 at) {
  for (int square = 0; const auto place = square_place(seat, square); ++square)
    if (std::abs(place->at.x - at.x) <= kOnItsPlace && std::abs(place->at.y - at.y) <= kOnItsPlace)
      return square;
  return -1;
}

std::vector<Vec2> fan_offsets(const std::vector<Vec2>& centres, const std::vector<int>& squares) {
  const std::size_t n = centres.size();
  std::vector<Vec2> out(n);
  std::vector<bool> placed(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (placed[i] || i >= squares.size() || squares[i] < 0) continue;
    std::vector<std::size_t> group;
    Vec2 middle{};
    for (std::size_t j = i; j < n && j < squares.size(); ++j)
      if (!placed[j] && squares[j] == squares[i]) {
        group.push_back(j);
        middle = {middle.x + centres[j].x, middle.y + centres[j].y};
      }
    if (group.size() == 1) {
      placed[i] = true;
      continue;
    }
    const float count = static_cast<float>(group.size());
    middle = {middle.x / count, middle.y / count};
    // The places, shifted so that their own middle is the group's (two uneven rows lean).
    const std::size_t size = group.size() > 6 ? 6 : group.size();
    std::vector<Vec2> places;
    Vec2 lean{};
    for (std::size_t k = 0; k < group.size(); ++k) {
      places.push_back(place(k % 6, size));
      lean = {lean.x + places.back().x / count, lean.y + places.back().y / count};
    }
    for (std::size_t k = 0; k < group.size(); ++k) {
      const Vec2 own = centres[group[k]];
      out[group[k]] = {middle.x + places[k].x - lean.x - own.x, middle.y + places[k].y - lean.y - own.y};
      placed[group[k]] = true;
    }
  }
  return out;
}

}  // namespace souk::sdl
