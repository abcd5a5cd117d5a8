/*
 * Turns the seats' money series into one picture name when the match ends, and writes the two
 * labels that go with it. chart_picture does the scaling and encoding by itself. The event handler
 * gathers the series from the match record and the current money, thins it for the picture only,
 * and takes the axis numbers from the full series.
 */
#include "present/result_chart.h"

#include <algorithm>
#include <limits>

#include "screen/layout.h"
#include "screen/scene.h"
#include "screen/texts.h"

namespace souk {

namespace {

constexpr std::int64_t kTop = 1000;  // the chart's scale: 0 the lowest money, 1000 the highest

}  // namespace

std::string chart_picture(const MoneySeries& series, bool from_right) {
  // The extremes start crossed, so a series without a single value leaves low above high and the
  // name ends in "-".
  std::int64_t low = std::numeric_limits<std::int64_t>::max(), high = std::numeric_limits<std::int64_t>::min();
  for (const auto& seat : series.by_seat)
    for (const std::int64_t v : seat) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  std::string name = from_right ? "chart/r/" : "chart/l/";
  if (low > high) return name + "-";
  // Money 0 stays in view: where the chart's floor lies says whether a seat fell into debt.
  low = std::min<std::int64_t>(low, 0);
  // At least 1, so that seats that all hold 0 cause no division by zero.
  const std::int64_t span = std::max<std::int64_t>(high - low, 1);
  const auto scaled = [&](std::int64_t v) { return std::to_string((v - low) * kTop / span); };
  // The level of money 0 comes first, ahead of the seats' lists: with money from -500 to 1500 the
  // span is 2000 and 0 lands at 500 * 1000 / 2000 = 250.
  name += scaled(0);
  for (const auto& seat : series.by_seat) {
    name += '/';
    for (std::size_t k = 0; k < seat.size(); ++k) name += (k ? "," : "") + scaled(seat[k]);
  }
  return name;
}

ResultChart::ResultChart(Services& services, ElementTree& tree, Element& card, Scene* scene)
    : Component(services, tree, card), scene_(scene) {
  const ElementBinder b(tree);
  result_chart = &b.one("result_chart");
  txt_chart_head = &b.label("txt_chart_head");
  txt_chart_axis = &b.label("txt_chart_axis");
  if (scene_) scene_->match_events().add_listener(*this);
}

ResultChart::~ResultChart() {
  if (scene_) scene_->match_events().remove_listener(*this);
}

void ResultChart::on_match_event(const MatchEvent& event) {
  if (!std::holds_alternative<MatchEnded>(event)) return;
  const GameManager& game = scene_->game();
  const MoneySeries series = money_series(scene_->match_record(), game.PlayerMoney, game.number_of_players_1_6);
  const bool arabic = scene_->arabic_interface();
  result_chart->set_picture(chart_picture(thinned(series, kMostPoints), arabic));
  const std::size_t points = series.by_seat.empty() ? 0 : series.by_seat.front().size();
  const std::int64_t last = series.first_rotation + static_cast<std::int64_t>(points > 0 ? points - 1 : 0);
  scene_->Update_UI(txt_chart_head, text(TextId::ChartHead, arabic));
  // The min keeps the first number from passing the last: a lone point at rotation 0 gives 0 and
  // 0, not 1 and 0.
  scene_->Update_UI(txt_chart_axis, text(TextId::ChartRotations, arabic,
                                         {std::to_string(std::min(series.first_rotation + 1, last)),
                                          std::to_string(last)}));
}

}  // namespace souk
