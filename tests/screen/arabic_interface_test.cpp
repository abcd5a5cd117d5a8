// The Arabic interface speaks Arabic wherever the game's own texts are: a walk through every
// screen and panel a player can reach fails on any text on screen with a Latin word, except the
// toasts and the standings lines, which the game keeps in English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/board.h"
#include "screen/city_dialog.h"
#include "screen/prison_dialog.h"
#include "screen/result_panel.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

bool has_latin_word(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    if (std::isalpha(a) && std::isalpha(b)) return true;
  }
  return false;
}

bool is_standings_line(const std::string& line) { return line.rfind("Player ", 0) == 0 && line.find(" : ") != std::string::npos; }

// Every text on screen now, with a Latin word, that is not a toast or a standings line.
std::vector<std::string> latin_on_screen(Harness& h, const std::string& where) {
  std::vector<std::string> out;
  for (const auto& e : h.app->screen()->tree().elements()) {
    if (!e->has_label() || !e->shown_in_hierarchy()) continue;
    if (e->name() == "txttoast") continue;
    // Chosen so: the language's own name ("English") and the game's name in the other script.
    if (e->name() == "btn_lang_eng_caption" || e->name() == "txt_subtitle") continue;
    std::string kept;
    std::size_t start = 0;
    const std::string text = e->displayed_text();
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      const std::string line = text.substr(start, end - start);
      if (!is_standings_line(line)) kept += line + "\n";
      start = end + 1;
    }
    if (has_latin_word(kept)) out.push_back(where + ": " + e->name() + ": " + text);
  }
  return out;
}

TEST(ArabicInterface, EveryScreenAndPanelSpeaksArabic) {
  Harness h;
  h.store.set_text("Language_Code", "ara");
  h.store.set_int("is_arab_mode", 1);  // the Arab board names its cities in Arabic
  std::vector<std::string> found;
  const auto look = [&](const std::string& where) {
    for (auto& f : latin_on_screen(h, where)) found.push_back(f);
  };
  h.frames(2);
  look("menu");
  h.http.offline();
  h.element("panelchknet").show();
  look("menu offline panel");
  h.element("panelchknet").hide();
  h.http.respond(200, Config{}.probe.marker + " souk probe");
  h.start_match();
  h.wait(0.5);
  look("board");
  h.element("panelchknet").show();
  look("game offline panel");
  h.element("panelchknet").hide();
  h.scene().city_dialog().open_country_dialog_action(0, 1);
  look("city dialog");
  h.press("cou_btnpassturn");
  h.wait(3);
  h.scene().luck_action(0, 3, false);
  look("luck panel");
  h.press("btn_closeluck");
  h.wait(3);
  h.scene().prison_dialog().Show_myInprison_dialog();
  look("prison dialog");
  h.element("prisonpanel").hide();
  h.game().is_country_sold[1] = true;
  h.game().CountryOwner[1] = 0;
  h.game().PlayerMoney[0] = -40;
  h.scene().sell_panel().no_money_sell_something_me();
  look("forced payment");
  h.press("btn_opensellpan_force");
  look("sell panel");
  h.press("btn_closesell");
  h.element("forcepayPanel").hide();
  h.press("btn_history");
  look("history");
  h.press("btn_history_close");
  h.back();
  look("exit dialog");
  h.press("btn_stay");
  h.scene().result_panel().Loss_action();
  look("loss");
  Harness w;
  w.store.set_text("Language_Code", "ara");
  w.start_match();
  w.scene().result_panel().win_action();
  for (auto& f : latin_on_screen(w, "win")) found.push_back(f);
  std::string all;
  for (const auto& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << all;
}

}  // namespace
}  // namespace souk
