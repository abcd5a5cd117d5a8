#include "match/money_series.h"

#include <algorithm>
#include <variant>

namespace souk {

MoneySeries money_series(const MatchRecord& record, const std::array<std::int32_t, kSeats>& money_now, int seats) {
  seats = std::clamp(seats, 0, kSeats);
  MoneySeries out;
  out.first_rotation = static_cast<std::int64_t>(record.rotations_left_out);
  // Walked from the newest event back: a point stands before each rotation's opening roll.
  std::array<std::int64_t, kSeats> money{};
  for (int s = 0; s < seats; ++s) money[static_cast<std::size_t>(s)] = money_now[static_cast<std::size_t>(s)];
  std::vector<std::array<std::int64_t, kSeats>> points{money};
  // Events since the last point that are more than a turn's beginning: before the first roll
  // they make a rotation of their own, as the story counts them (rotations_of).
  bool rotation_open = false;
  const std::vector<bool> opens = rotation_openings(record.events);
  for (std::size_t i = record.events.size(); i-- > 0;) {
    const MatchEvent* it = &record.events[i];
    const auto moved = money_changes(*it);
    for (int s = 0; s < seats; ++s) money[static_cast<std::size_t>(s)] -= moved[static_cast<std::size_t>(s)];
    if (opens[i]) {
      points.push_back(money);
      rotation_open = false;
    } else if (!std::holds_alternative<TurnBegan>(*it)) {
      rotation_open = true;
    }
  }
  if (rotation_open) points.push_back(money);
  std::reverse(points.begin(), points.end());
  out.by_seat.assign(static_cast<std::size_t>(seats), {});
  for (int s = 0; s < seats; ++s)
    for (const auto& p : points) out.by_seat[static_cast<std::size_t>(s)].push_back(p[static_cast<std::size_t>(s)]);
  return out;
}

MoneySeries thinned(const MoneySeries& series, std::size_t most) {
  most = std::max<std::size_t>(most, 2);
  if (series.by_seat.empty() || series.by_seat.front().size() <= most) return series;
  const std::size_t n = series.by_seat.front().size();
  MoneySeries out{series.first_rotation, {}};
  for (const auto& seat : series.by_seat) {
    std::vector<std::int64_t> kept;
    for (std::size_t k = 0; k < most; ++k) kept.push_back(seat[k * (n - 1) / (most - 1)]);
    out.by_seat.push_back(std::move(kept));
  }
  return out;
}

}  // namespace souk
