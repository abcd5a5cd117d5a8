#include "present/presenter.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/settings_store.h"
#include "present/cues.h"
#include "screen/layout.h"
#include "screen/scene.h"

namespace souk {

namespace {

// Seat 0 is the human, so lists for computer seats hold seat s at index s - 1.
constexpr int kComputerSeats = kSeats - 1;

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

int index_in(const std::vector<Element*>& list, const Element& e) {
  const auto it = std::find(list.begin(), list.end(), &e);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

Presenter::Presenter(Services& services, ElementTree& tree, Element& element, Scene* scene)
    : Component(services, tree, element), game_(services.game) {
  const ElementBinder bind(tree);
  txt_mymoney_ = &bind.label("txt_mymoney");
  PlayPanel_ = &bind.one("PlayPanel");
  waitpanel_ = &bind.one("waitpanel");
  prisonpanel_ = &bind.one("prisonpanel");
  luckpanel_ = &bind.one("luckpanel");
  result_panel_ = &bind.one("result_panel");
  loadingpanel_ = &bind.one("loadingpanel");
  img_showrand_ = &bind.one("img_showrand");
  txt_playersMoney_ = bind.labels("txt_playersMoney", kComputerSeats);
  imgs_of_players_ = bind.list("imgs_of_players", kComputerSeats);
  lbls_ = bind.list("lbls", kSquares);

  turn_ring_ = bind.list("turn_ring", kSeats);
  seat_die_ = bind.list("seat_die", kComputerSeats);
  figure_hit_houses_ = &bind.one("figure_hit_houses");
  figure_hit_drops_ = &bind.one("figure_hit_drops");
  txt_figure_houses_ = &bind.label("txt_figure_houses");
  txt_figure_drops_ = &bind.label("txt_figure_drops");
  dice_faces_ = bind.pictures("dice_Sprites", 6);
  money_up_ = bind.labels("money_up", kSeats);
  money_down_ = bind.labels("money_down", kSeats);
  money_red_ = bind.list("money_red", kSeats);
  seat_number_ = bind.labels("seat_number", kSeats);
  seat_out_ = bind.list("seat_out", kComputerSeats);
  txt_seat_out_ = bind.labels("txt_seat_out", kComputerSeats);
  tile_hit_ = bind.list("tile_hit", kSquares);
  mark_flash_ = bind.list("mark_flash", kSquares);
  city_die_ = &bind.one("city_die");
  luck_die_ = &bind.one("luck_die");
  start_cue_el_ = &bind.one("start_cue");
  txt_start_cue_ = &bind.label("txt_start_cue");
  toast_log_ = &bind.one("toast_log");
  txt_toast_log_ = &bind.label("txt_toast_log");
  btn_history_ = &bind.label("btn_history");
  history_panel_ = &bind.one("history_panel");
  txt_history_head_ = &bind.label("txt_history_head");
  txt_history_ = &bind.label("txt_history");
  btn_history_earlier_ = &bind.label("btn_history_earlier");
  btn_history_later_ = &bind.label("btn_history_later");
  btn_history_close_ = &bind.label("btn_history_close");
  tile_card_ = &bind.one("tile_card");
  txt_card_title_ = &bind.label("txt_card_title");
  txt_card_square_ = &bind.label("txt_card_square");
  txt_card_price_ = &bind.label("txt_card_price");
  txt_card_rent_ = &bind.label("txt_card_rent");
  txt_card_owner_ = &bind.label("txt_card_owner");
  txt_final_score_ = &bind.label("txt_final_score");
  txt_final_best_ = &bind.label("txt_final_best");
  saving_sign_ = &bind.label("saving_sign");
  for (int k = 0; k < kSquares; ++k) {
    if (tile_hit_[k]->operation() != "tile_card_" + std::to_string(k))
      throw LayoutError(tree.source_file() + ": " + tile_hit_[k]->name() +
                        ": must be bound to tile_card_" + std::to_string(k));
  }
  tree_.add_listener(*this);
  if (scene) {
    events_ = &scene->match_events();
    events_->add_listener(*this);
    record_ = &scene->match_record();
  }
}

Presenter::~Presenter() {
  if (events_) events_->remove_listener(*this);
  tree_.remove_listener(*this);
}

// Needed before the first write, which chooses its way by arabic_. A missing or unknown language
// gives English.
void Presenter::on_create() {
  // The same test as the game screen's captions, on the same stored key.
  arabic_ = lower(services_.store.get_text("Language_Code", "eng")) == "ara";
  for (int s = 1; s < kSeats; ++s) write(txt_seat_out_[s - 1], cue_text(CueText::Out, arabic_));
  // The board is chosen by now: the game screen's start-up takes it before its first pause.
  story_.emplace(arabic_, game_.is_arab_mode);
  write(btn_history_earlier_, arabic_ ? "السابق" : "Earlier");
  write(btn_history_later_, arabic_ ? "التالي" : "Later");
  write(btn_history_close_, arabic_ ? "إغلاق" : "Close");
  write(saving_sign_, cue_text(CueText::Saving, arabic_));
  write(txt_figure_houses_, arabic_ ? "المنازل" : "Houses");
  write(txt_figure_drops_, arabic_ ? "القطرات" : "Drops");
}

// Amounts are taken as seen each frame, so a change whose label was not written by then is left
// out of later pops.
void Presenter::on_frame() {
  if (loading()) return;
  for (int s = 0; s < kSeats; ++s) money_seen_[s] = game_.PlayerMoney[s];
  sync_dropped_out();
}

void Presenter::add_operations(OperationTable& ops) {
  for (int k = 0; k < kSquares; ++k)
    ops.emplace("tile_card_" + std::to_string(k), [this, k] { open_tile_card(k); });
  ops.emplace("tile_card_houses", [this] { open_figure_card(Figure::Houses); });
  ops.emplace("tile_card_drops", [this] { open_figure_card(Figure::Drops); });
  ops.emplace("story_open", [this] { open_history(); });
  ops.emplace("story_earlier", [this] { history_earlier(); });
  ops.emplace("story_later", [this] { history_later(); });
  ops.emplace("story_close", [this] { close_history(); });
}

// --- helpers ---

bool Presenter::loading() const { return loadingpanel_->shown_in_hierarchy(); }

// Shaping needs both the Arabic interface and a label that supports it; otherwise the text is set
// as given, even if it is Arabic.
void Presenter::write(Element* label, std::string_view text) {
  if (arabic_ && label->has_shaping()) {
    label->set_shaping_source(text);
    return;
  }
  label->switch_off_shaping();
  label->set_plain_text(text);
}

void Presenter::play(std::string_view clip) {
  // The person's mute choice, when the game offers one.
  if (services_.store.get_int("souk_muted", 0) != 0) return;
  services_.audio.play(clip);
}

// Index 0 among the computer labels is seat 1; -1 means the element shows no seat's money.
int Presenter::money_seat(const Element& e) const {
  if (&e == txt_mymoney_) return 0;
  const int i = index_in(txt_playersMoney_, e);
  return i < 0 ? -1 : i + 1;
}

// Owner with number 2 gives "Owner: Player 2" in English.
std::string Presenter::numbered(CueText what, std::int32_t number) const {
  return std::string(cue_text(what, arabic_)) + " " + std::to_string(number);
}

// --- what the tree reports ---

void Presenter::on_shown_changed(const Element& e, bool shown) {
  if (e.modal() && shown && &e != loadingpanel_) close_card();
  if (&e == loadingpanel_ && !shown) {
    for (int s = 0; s < kSeats; ++s) money_seen_[s] = game_.PlayerMoney[s];
    sync_dropped_out();
    light_seat(0);
    tell_kept_story();
    return;
  }
  if (const int i = index_in(imgs_of_players_, e); i >= 0) {
    seat_number_[i + 1]->set_shown(shown);
    return;
  }
  if (!shown) return;
  if (&e == waitpanel_) rotation_started();
  else if (&e == PlayPanel_ || &e == prisonpanel_) rotation_ended();
  else if (&e == result_panel_) show_results();
}

void Presenter::on_text(const Element& e, const std::string& text, bool /*shaped*/) {
  if (const int seat = money_seat(e); seat >= 0) {
    money_written(seat, text);
  }
}

// Once several people play, the story names every seat (the table is known from the deal or the
// continued match on).
void Presenter::name_seats_in(MatchStory& story) const {
  if (!game_.several_people()) return;
  std::vector<std::string> names;
  for (const TableSeat& seat : game_.table.seats) names.push_back(seat.name);
  story.name_every_seat(std::move(names));
}

void Presenter::on_match_event(const MatchEvent& event) {
  if (loading()) return;
  if (story_) {
    name_seats_in(*story_);
    story_->tell(event);
    // In the human's own turn the log comes up at once for money the human did not choose to
    // spend in a dialog: a rent paid, a sale made to pay a debt.
    const auto* rent = std::get_if<RentPaid>(&event);
    const auto* sale = std::get_if<Sold>(&event);
    story_told((rent && game_.is_person(rent->payer)) || (sale && game_.is_person(sale->seat)));
  }
  if (const auto* e = std::get_if<TurnBegan>(&event)) {
    light_seat(e->seat);
  } else if (const auto* e = std::get_if<Rolled>(&event)) {
    show_last_roll(e->seat, e->face);
  } else if (const auto* e = std::get_if<StartBonus>(&event)) {
    // The start cue is a person's: the computer seats' bonus shows in their money.
    if (!game_.is_person(e->seat)) return;
    routines_.stop(start_cue_);
    start_cue_ = routines_.start(show_start_bonus(e->amount));
  } else if (const auto* e = std::get_if<RentPaid>(&event)) {
    flash(e->square);
    play("sfx/rent");
  } else if (const auto* e = std::get_if<Bought>(&event)) {
    flash(e->square);
    play("sfx/buy");
  } else if (std::holds_alternative<LuckDrawn>(event)) {
    play("sfx/luck");
  } else if (std::holds_alternative<TaxDrawn>(event)) {
    play("sfx/tax");
  } else if (std::holds_alternative<SentToPrison>(event)) {
    play("sfx/prison");
  } else if (const auto* e = std::get_if<FinePaid>(&event)) {
    // A computer seat pays as it lands on the prison square; a person's fine buys freedom.
    if (!game_.is_person(e->seat)) play("sfx/prison");
  } else if (const auto* e = std::get_if<MatchEnded>(&event)) {
    play(e->result == MatchResult::Won ? "sfx/win" : "sfx/loss");
  }
}

// A stopped flash may leave the mark lit, but its replacement shows it first and hides it last.
// Two running at once would switch the same mark against each other.
void Presenter::flash(int square) {
  if (square < 0 || square >= kSquares) return;
  routines_.stop(flashes_[square]);
  flashes_[square] = routines_.start(flash_mark(square));
}

void Presenter::on_picture(const Element& e, const std::string& picture) {
  if (&e != img_showrand_) return;
  city_die_->set_picture(picture);
  luck_die_->set_picture(picture);
}

void Presenter::on_press(const Element& /*control*/) {
  closed_by_press_ = card_square_;
  close_card();
  // The person has acted: the log may go in its own time (the next roll takes it at once).
  if (toast_log_->shown() && log_fade_ == 0) log_fade_ = routines_.start(fade_log());
}

// A new roll begins a new turn: the log starts afresh with it.
void Presenter::on_decision(const Decision& decision) {
  if (decision.choice == Choice::Roll) clear_log();
}

// --- the cues ---

void Presenter::money_written(int seat, const std::string& text) {
  // The wash colours the number the label shows, whoever wrote it.
  const auto shown = shown_number(text);
  // Text that is not a number clears the wash: "-5" is red, "0" and "" are not.
  money_red_[seat]->set_shown(shown && *shown < 0);
  const std::int32_t now = game_.PlayerMoney[seat];
  // Widened before subtracting: from 2000000000 to -2000000000 is -4000000000, beyond 32 bits.
  const std::int64_t delta = std::int64_t{now} - money_seen_[seat];
  money_seen_[seat] = now;
  // money_seen_ is already updated, so changes during loading are absorbed. Rewriting a label with
  // the same amount leaves a running pop alone.
  if (loading() || delta == 0) return;
  routines_.stop(pops_[seat]);
  pops_[seat] = routines_.start(pop_money(seat, delta));
}

// A negative ring_seat_ means no ring is lit yet. seat indexes turn_ring_ directly, so it must be
// a valid seat.
void Presenter::light_seat(int seat) {
  if (seat == ring_seat_) return;
  if (ring_seat_ >= 0) turn_ring_[ring_seat_]->hide();
  ring_seat_ = seat;
  turn_ring_[seat]->show();
}

void Presenter::show_last_roll(int seat, int face) {
  // A computer seat's die shows only for a moment in the middle: its face stays in the strip.
  if (seat < 1 || seat >= kSeats || face < 1 || face > 6) return;
  Element* die = seat_die_[seat - 1];
  die->set_picture(dice_faces_[face - 1]);
  die->show();
}

// The story is told again from the events, so it reads in this run's language; a match just
// dealt has no past, and nothing changes on screen.
void Presenter::tell_kept_story() {
  if (!record_ || !story_ || *record_ == MatchRecord{}) return;
  story_.emplace(arabic_, game_.is_arab_mode);
  story_->set_rotations_left_out(record_->rotations_left_out);
  name_seats_in(*story_);
  for (const MatchEvent& event : record_->events) story_->tell(event);
  for (int s = 1; s < kSeats; ++s) show_last_roll(s, record_->last_faces[static_cast<std::size_t>(s)]);
  story_told(true);
}

void Presenter::story_told(bool at_once) {
  const std::string text = story_->log_text();
  if (text != txt_toast_log_->displayed_text()) write(txt_toast_log_, text);
  log_has_text_ = !text.empty();
  if (history_panel_->shown() && history_page_ + 1 >= story_->rotations().size()) {
    history_page_ = story_->rotations().size() - 1;
    show_history_page();
  }
  // While the computer seats play, the toasts speak for themselves and the waiting panel stands
  // where the log does; the log comes up when the turn is back.
  const Phase phase = game_.turn.phase;
  if (!at_once || !log_has_text_ || phase == Phase::Passing || phase == Phase::InPrison) return;
  show_log();
}

void Presenter::show_log() {
  routines_.stop(log_fade_);
  log_fade_ = 0;
  toast_log_->show();
}

void Presenter::open_history() {
  if (!story_) return;
  // Opens on the newest rotation; with none, size() - 1 would wrap round to a huge number.
  history_page_ = story_->rotations().empty() ? 0 : story_->rotations().size() - 1;
  show_history_page();
  history_panel_->show();
}

void Presenter::history_earlier() {
  if (history_page_ == 0) return;
  --history_page_;
  show_history_page();
}

void Presenter::history_later() {
  if (!story_ || history_page_ + 1 >= story_->rotations().size()) return;
  ++history_page_;
  show_history_page();
}

void Presenter::close_history() { history_panel_->hide(); }

void Presenter::show_history_page() {
  const std::size_t count = story_ ? story_->rotations().size() : 0;
  // A continued match's oldest rotations, when they were not kept, still count in the numbers.
  const std::size_t before = story_ ? story_->rotations_left_out() : 0;
  const std::string of = count == 0 ? std::string(arabic_ ? "لا شيء بعد" : "Nothing yet")
                                    : std::string(arabic_ ? "الجولة " : "Rotation ") + std::to_string(before + history_page_ + 1) +
                                          (arabic_ ? " من " : " of ") + std::to_string(before + count);
  write(txt_history_head_, of);
  write(txt_history_, story_ ? story_->rotation_text(history_page_) : std::string());
}

// The computer seats' turns are shown where the log stands: it comes back as the turn does.
void Presenter::rotation_started() {
  routines_.stop(log_fade_);
  log_fade_ = 0;
  toast_log_->hide();
}

void Presenter::rotation_ended() {
  if (log_has_text_) show_log();
}

void Presenter::open_tile_card(int square) {
  if (square < 0 || square >= kSquares) return;
  if (!tree_.can_press(*tile_hit_[square])) return;
  if (closed_by_press_ == square) {
    closed_by_press_ = -1;
    return;
  }
  closed_by_press_ = -1;
  const bool arab_board = game_.is_arab_mode;
  // The card tells the square in the interface language, the tile under it the board's own name;
  // the title is written as given, like the city dialog's.
  txt_card_title_->switch_off_shaping();
  txt_card_title_->set_plain_text(told_square_name(square, arab_board, arabic_));
  write(txt_card_square_, numbered(CueText::Square, square));
  const SquareKind kind = square_kind(square);
  const bool city = kind == SquareKind::City;
  txt_card_price_->set_shown(city);
  txt_card_rent_->set_shown(city);
  if (city) {
    const std::int32_t price = square_price(square, arab_board);
    write(txt_card_price_, numbered(CueText::Price, price));
    write(txt_card_rent_, numbered(CueText::Rent, rent_of(price)));
    if (game_.is_country_sold[square])
      write(txt_card_owner_, numbered(CueText::Owner, game_.CountryOwner[square]));
    else
      write(txt_card_owner_, cue_text(CueText::NoOwner, arabic_));
  } else {
    const CueText what = kind == SquareKind::Start  ? CueText::StartSquare
                         : kind == SquareKind::Luck ? CueText::LuckSquare
                         : kind == SquareKind::Tax  ? CueText::TaxSquare
                                                    : CueText::PrisonSquare;
    write(txt_card_owner_, cue_text(what, arabic_));
  }
  card_square_ = square;
  tile_card_->show();
}

void Presenter::open_figure_card(Figure figure) {
  // The figures share the tile card. Their numbers follow the squares, kSquares and kSquares + 1,
  // so the second-press test works without mistaking them for a tile.
  const int card = kSquares + (figure == Figure::Houses ? 0 : 1);
  if (!tree_.can_press(figure == Figure::Houses ? *figure_hit_houses_ : *figure_hit_drops_)) return;
  if (closed_by_press_ == card) {
    closed_by_press_ = -1;
    return;
  }
  closed_by_press_ = -1;
  const bool houses = figure == Figure::Houses;
  const std::int32_t value = houses ? game_.PlayerAssets[0] : game_.Oil;
  write(txt_card_title_, std::string(houses ? (arabic_ ? "المنازل: " : "Houses: ")
                                            : (arabic_ ? "القطرات: " : "Drops: ")) +
                             std::to_string(value));
  write(txt_card_square_, houses ? (arabic_ ? "أصولك" : "Your assets") : (arabic_ ? "النفط" : "Your oil"));
  txt_card_price_->hide();
  txt_card_rent_->hide();
  write(txt_card_owner_, houses ? (arabic_ ? "المرور بمربع البداية يدفع لك هذا المبلغ."
                                           : "Passing the start square pays you this much.")
                                : (arabic_ ? "كل ضغطة على شراء تكلف قطرة واحدة."
                                           : "Each press of Buy costs one drop."));
  card_square_ = card;
  tile_card_->show();
}

// card_square_ is -1 while no card is open, so callers need not ask first.
void Presenter::close_card() {
  if (card_square_ < 0) return;
  card_square_ = -1;
  tile_card_->hide();
}

// The larger value is shown, so the best is never below the score: 5200 against a stored 4800
// gives 5200. A missing high score counts as 0.
void Presenter::show_results() {
  const std::int32_t score = game_.PlayerScore[0];
  // The result has offered the score to the high score before the panel shows.
  const std::int32_t best = std::max(score, services_.store.get_int("HighScore", 0));
  write(txt_final_score_, numbered(CueText::Score, score));
  write(txt_final_best_, numbered(CueText::Best, best));
}

void Presenter::sync_dropped_out() {
  for (int s = 1; s < kSeats; ++s) {
    const bool out = s < game_.number_of_players_1_6 && game_.is_out(s);
    seat_out_[s - 1]->set_shown(out);
  }
}

// --- timed cues ---

Routine Presenter::pop_money(int seat, std::int64_t delta) {
  Element* shown = delta > 0 ? money_up_[seat] : money_down_[seat];
  Element* other = delta > 0 ? money_down_[seat] : money_up_[seat];
  // A pop stopped half way never reached its own hide, so a gain right after a loss must take the
  // loss label away.
  other->hide();
  shown->set_plain_text(signed_amount(delta));
  shown->show();
  co_await pause_seconds(kPopSeconds);
  shown->hide();
}

Routine Presenter::flash_mark(int square) {
  Element* flash = mark_flash_[square];
  // Every beat ends with the mark hidden, so the routine leaves it dark; the second pause is the
  // gap between beats.
  for (int beat = 0; beat < kFlashBeats; ++beat) {
    flash->show();
    co_await pause_seconds(kFlashSeconds);
    flash->hide();
    co_await pause_seconds(kFlashSeconds);
  }
}

Routine Presenter::show_start_bonus(std::int32_t amount) {
  write(txt_start_cue_, std::string(cue_text(CueText::StartBonus, arabic_)) + " " +
                            signed_amount(amount));
  start_cue_el_->show();
  co_await pause_seconds(kStartCueSeconds);
  start_cue_el_->hide();
}

// The timer goes first, or it could hide a later log early. The text stays in the label, so the
// log can be shown again.
void Presenter::clear_log() {
  routines_.stop(log_fade_);
  log_fade_ = 0;
  toast_log_->hide();
}

// Callers stop the previous fade and show the log first; only the wait and the hide happen here.
Routine Presenter::fade_log() {
  co_await pause_seconds(kLogSeconds);
  toast_log_->hide();
}

}  // namespace souk
