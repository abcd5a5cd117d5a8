// z_statistics: the main menu's statistics page (panelstats): matches played and won, the best
// and the average score, the longest match in rotations, as the store keeps them
// (match/statistics.h), in the interface language, its rows read from the right in Arabic.
//
// The layout places it on panelstats. It binds panelstats, txtstats_head, txtbtn_stats_close and,
// for each figure, its caption txtstats_<name> and its value figstats_<name> (played, won, best,
// average, longest); a missing one is a LayoutError naming the file and the element. The menu's
// btn_stats opens it (open_statistics) and its close control or the back key close it
// (close_statistics; the back key is the menu's, which hides the page before it would quit).
//
// The figures are read when the page opens, so a match counted since shows at once. Damaged
// stored figures read as none (and are logged); the page never writes the store.
#pragma once

#include <string_view>

#include "screen/component.h"

namespace souk {

class StatisticsPage : public Component {
 public:
  static constexpr std::string_view kKind = "z_statistics";

  StatisticsPage(Services& services, ElementTree& tree, Element& element);

  // open_statistics, close_statistics.
  void add_operations(OperationTable& ops) override;

  // Writes every caption and figure in the stored interface language and shows the page.
  void open_statistics();
  void close_statistics();

 private:
  Element* panelstats;
};

}  // namespace souk
