// z_result_chart: the chart beside the result panel (result_chart_card) of each seat's money over
// the match, rotation by rotation, in the seats' colours with their numbers, drawn from the match's
// events (a continued match's stored past with them) as the match ends.
//
// The layout places it on result_chart_card, a child of the result panel, so that it shows and
// goes with the panel. It binds result_chart (the picture), txt_chart_head and txt_chart_axis
// (labels); a missing one is a LayoutError naming the file and the element. It never writes the
// match state or the store.
#pragma once

#include <string>

#include "match/match_events.h"
#include "match/money_series.h"
#include "screen/component.h"

namespace souk {

class Scene;

// The picture name that draws `series` (art/artwork.h's "chart/..."): every point scaled between
// the lowest and the highest money of all seats, time running from the right when `from_right`.
std::string chart_picture(const MoneySeries& series, bool from_right);

class ResultChart : public Component, private MatchEventListener {
 public:
  // The most points a line is drawn with: a longer match is thinned evenly.
  static constexpr std::size_t kMostPoints = 60;

  // `scene`: the game screen's controller, whose events tell the match; null on another screen,
  // where there is nothing to chart.
  ResultChart(Services& services, ElementTree& tree, Element& card, Scene* scene);
  ~ResultChart() override;

 private:
  void on_match_event(const MatchEvent& event) override;

  Scene* scene_;
  Element *result_chart, *txt_chart_head, *txt_chart_axis;
};

}  // namespace souk
