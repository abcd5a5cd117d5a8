/*
 * Reads the stored figures and the interface language afresh on each opening, writes them into the
 * panel's labels and then shows it. The constructor looks up the panel and each label named in the
 * two tables below, so a layout lacking one fails as the screen is built, not at the first
 * opening.
 */
#include "menu/statistics_page.h"

#include <algorithm>
#include <string>

#include "match/statistics.h"
#include "platform/settings_store.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"
#include "screen/texts.h"

namespace souk {

namespace {

constexpr OwnCaption kCaptions[] = {
    {"txtstats_head", TextId::StatsHead},       {"txtstats_played", TextId::StatsPlayed},
    {"txtstats_won", TextId::StatsWon},         {"txtstats_best", TextId::StatsBest},
    {"txtstats_average", TextId::StatsAverage}, {"txtstats_longest", TextId::StatsLongest},
    {"txtbtn_stats_close", TextId::StatsClose},
};

// Matched by index with `figures` in open_statistics: a name added here without a value there
// would make the loop read past that array's end.
constexpr const char* kFigures[] = {"figstats_played", "figstats_won", "figstats_best", "figstats_average",
                                    "figstats_longest"};

// Arabic counts 3 to 10 with a plural of their own, and everything else with the singular.
std::string rotations_text(std::int64_t n, bool arabic) {
  // In Arabic the last two digits decide: 103 gives 3 and takes the few form, 111 gives 11 and
  // does not. One is tested first in both languages, and 0 falls through to the general form.
  const std::int64_t last_two = n % 100;
  const TextId id = n == 1                                      ? TextId::StatsRotationOne
                    : arabic && last_two >= 3 && last_two <= 10 ? TextId::StatsRotationsFew
                                                                : TextId::StatsRotations;
  return text(id, arabic, {std::to_string(n)});
}

// A label with shaping enabled gets the words as its shaping source, any other as plain text; a
// name the tree does not know is passed over.
void write(const ElementTree& tree, const char* name, const std::string& words) {
  Element* e = tree.find(name);
  if (!e) return;
  if (e->has_shaping() && e->label()->shaping->enabled) e->set_shaping_source(words);
  else e->set_plain_text(words);
}

}  // namespace

StatisticsPage::StatisticsPage(Services& services, ElementTree& tree, Element& element)
    : Component(services, tree, element) {
  const ElementBinder b(tree);
  panelstats = &b.one("panelstats");
  for (const OwnCaption& c : kCaptions) b.label(c.element);
  for (const char* f : kFigures) b.label(f);
}

void StatisticsPage::add_operations(OperationTable& ops) {
  ops["open_statistics"] = [this] { open_statistics(); };
  ops["close_statistics"] = [this] { close_statistics(); };
}

void StatisticsPage::open_statistics() {
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  const Statistics s = stored_statistics(services_.store, services_.log);
  // The best score kept before the statistics were counted is still the best one reached.
  const std::int64_t best = std::max<std::int64_t>(s.best, services_.store.get_int("HighScore", 0));
  write_captions(tree_, kCaptions, arabic);
  const std::string figures[] = {std::to_string(s.played), std::to_string(s.won), std::to_string(best),
                                 std::to_string(s.average_score()), rotations_text(s.longest, arabic)};
  for (std::size_t i = 0; i < std::size(kFigures); ++i) write(tree_, kFigures[i], figures[i]);
  panelstats->show();
}

void StatisticsPage::close_statistics() { panelstats->hide(); }

}  // namespace souk
