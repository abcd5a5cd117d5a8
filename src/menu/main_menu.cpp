#include "menu/main_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "match/game_manager.h"
#include "menu/table_setup.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"
#include "screen/store_notices.h"

namespace souk {

namespace {


// The menu's captions in both languages. A language's own name stays in that language.
constexpr Caption kCaptions[] = {
    {"txt_title", "Souk", "سوق"},
    {"txt_subtitle", "سوق", "Souk"},
    {"txt_tagline", "Buy the cities. Collect the rent.", "اشتر المدن واجمع الإيجار"},
    {"txt_menu_best_caption", "Best score", "أفضل نتيجة"},
    {"btn_board_inter_caption", "World board", "لوحة العالم"},
    {"btn_board_arab_caption", "Arab board", "اللوحة العربية"},
};
constexpr Caption kStartNew{"txt_btnstart", "Play", "العب"};
constexpr Caption kStartContinue{"txt_btnstart", "Continue match", "تابع المباراة"};

}  // namespace

MainMenu::MainMenu(Services& services, ElementTree& tree, Element& root)
    : Component(services, tree, root) {
  const ElementBinder b(tree);
  b.one("btn_start");
  b.label("txt_btnstart");
  for (const Caption& c : kCaptions) b.label(c.element);
  txt_menu_highscore = &b.label("txt_menu_highscore");
  txt_menu_notice = &b.label("txt_menu_notice");
  sel_lang_eng = &b.one("sel_lang_eng");
  sel_lang_ara = &b.one("sel_lang_ara");
  sel_board_inter = &b.one("sel_board_inter");
  sel_board_arab = &b.one("sel_board_arab");
}

void MainMenu::on_create() {
  txt_menu_highscore->set_plain_text(std::to_string(services_.store.get_int("HighScore", 0)));
  show_choices();
  if (auto kept_as = services_.store.take_moved_aside()) tell_store_set_aside(*kept_as);
  tell_unkept_at_exit();
}

// The best score now reads 0 and any saved match is gone from the game's view: the player is
// told why, and where the old file is, so that nothing disappears without a word.
void MainMenu::tell_store_set_aside(const std::string& kept_as) {
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  tell(store_set_aside_text(kept_as, arabic));
}

// Told once: the key is cleared as it is told.
void MainMenu::tell_unkept_at_exit() {
  const std::int32_t code = services_.store.get_int(kUnkeptAtExitKey, 0);
  if (code == 0) return;
  services_.store.submit_group({StoreWrite{kUnkeptAtExitKey, std::int32_t{0}}});
  const bool known = code > 0 && code <= static_cast<std::int32_t>(StoreProblem::Failed);
  const StoreProblem problem = known ? static_cast<StoreProblem>(code) : StoreProblem::Failed;
  tell(last_moments_not_kept_text(problem, is_arabic_code(services_.store.get_text("Language_Code", "eng"))));
}

void MainMenu::tell(const std::string& said) {
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  const std::string before = txt_menu_notice->shown() ? txt_menu_notice->displayed_text() : std::string();
  const std::string text = before.empty() ? said : before + "\n\n" + said;
  if (arabic && txt_menu_notice->has_shaping()) {
    txt_menu_notice->set_shaping_source(text);
  } else {
    txt_menu_notice->switch_off_shaping();
    txt_menu_notice->set_plain_text(text);
  }
  txt_menu_notice->show();
}

void MainMenu::on_frame() {
  if (!services_.host.back_pressed()) return;
  if (table_setup_ && table_setup_->take_back()) return;
  // The statistics page over the menu closes first.
  if (Element* page = tree_.find("panelstats"); page && page->shown()) return page->hide();
  services_.host.quit();
}

void MainMenu::add_operations(OperationTable& ops) {
  ops["startgame"] = [this] { startgame(); };
  ops["choose_english"] = [this] { choose_english(); };
  ops["choose_arabic"] = [this] { choose_arabic(); };
  ops["choose_international_board"] = [this] { choose_international_board(); };
  ops["choose_arab_board"] = [this] { choose_arab_board(); };
}

void MainMenu::startgame() { services_.host.load_screen(kGameScreen); }

void MainMenu::choose_english() {
  services_.store.submit_group({StoreWrite{"Language_Code", std::string("eng")}});
  show_choices();
}

void MainMenu::choose_arabic() {
  services_.store.submit_group({StoreWrite{"Language_Code", std::string("ara")}});
  show_choices();
}

// The game screen only ever switches the board mode on, so the menu sets the mode itself as
// well as storing it: a person who picks the world board gets it at the next match.
void MainMenu::choose_international_board() {
  services_.game.is_arab_mode = false;
  services_.game.Mode_Arab_Intra(services_.store);
  show_choices();
}

void MainMenu::choose_arab_board() {
  services_.game.is_arab_mode = true;
  services_.game.Mode_Arab_Intra(services_.store);
  show_choices();
}

void MainMenu::show_choices() {
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  tree_.set_right_to_left(arabic);
  sel_lang_ara->set_shown(arabic);
  sel_lang_eng->set_shown(!arabic);
  const bool arab_board = services_.game.is_arab_mode || services_.store.get_int("is_arab_mode", 0) == 1;
  sel_board_arab->set_shown(arab_board);
  sel_board_inter->set_shown(!arab_board);
  write_captions(arabic);
}

void MainMenu::write_captions(bool arabic) {
  souk::write_captions(tree_, kCaptions, arabic);
  souk::write_captions(tree_, offline_panel_captions(), arabic);
  const bool saved = services_.store.get_int("is_saved", 0) == 1;
  write_caption(tree_, saved ? kStartContinue : kStartNew, arabic);
  if (table_setup_) table_setup_->write_captions(arabic);
}

}  // namespace souk
