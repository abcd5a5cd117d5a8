// z_present: what the game screen shows on top of its bare elements, so that a person can follow
// the match from the screen alone: the seat on turn lit in the seat strip, each money change
// popping up beside its money label, the owner mark of a square bought or rented flashing, the
// numbers of the seats on their portraits, a dropped-out seat greyed with an "out" badge,
// negative money washed red, the rolled face kept in the dialog that opens, the start bonus, a
// short log of the last notices, a card that tells what a tile is, the scores on the result
// panel, a sign while the match is saved, and the sounds of the events.
//
// It watches the element tree's changes (as a listener, after the trace has seen them) and reads
// the match state; it never writes the match state, never shows a modal panel and offers no
// operation but the tile presses. Every element it drives is its own, laid out in game.json, so
// its changes reach the trace like any other. Its timed cues run in its own routines; none of the
// game's timings depends on them.
//
// The log tells the match's story (story.h) in the interface language: every entry of the rotation
// since the human's last roll, one paragraph a seat, oldest first and the newest at the bottom,
// as the lines read (its label keeps the newest: a rotation too long for its box in a shape
// loses its oldest entries there, and only on screen, so every shape goes through the same). It
// comes up when the turn is back with the human (at once for what happens in the human's own
// turn) and stays until the human's next roll: it goes by itself only kLogSeconds after the
// person's first press while it stands, so nothing of the rotation runs out unread, under an
// advert or while the person looks away. Nothing is lost: the history control beside it opens the whole match, rotation
// by rotation (earlier, later, close). A continued match tells again, as its loading cover goes,
// the story and the seats' last rolls kept with it (the Scene's match record), in the
// interface language of this run. The tile card goes with the next press of any control
// and whenever a modal panel comes up. Sounds are left out while the stored "souk_muted" is not 0.
//
// Elements it needs (a missing one is a LayoutError naming the file and the element), per seat i
// 0..5: turn_ring[i], money_up[i], money_down[i], money_red[i], seat_number[i]; per computer seat
// (entry s - 1 for seat s, as the money labels): seat_out[s-1], txt_seat_out[s-1]; per square k:
// tile_hit[k] (a control bound to tile_card_k), mark_flash[k]; figure_hit_houses and
// figure_hit_drops (bound to tile_card_houses and tile_card_drops) with their captions
// txt_figure_houses and txt_figure_drops; per computer seat seat_die[s-1],
// the face the seat rolled last, kept in the seat strip until it rolls again; and city_die, luck_die,
// start_cue, txt_start_cue, toast_log, txt_toast_log, tile_card, txt_card_title, txt_card_square,
// txt_card_price, txt_card_rent, txt_card_owner, txt_final_score, txt_final_best, saving_sign,
// btn_history, history_panel, txt_history_head, txt_history, btn_history_earlier,
// btn_history_later, btn_history_close —
// besides the game screen's own elements it watches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/game_manager.h"
#include "match/match_events.h"
#include "match/match_record.h"
#include "present/cues.h"
#include "present/story.h"
#include "screen/component.h"
#include "screen/element.h"

namespace souk {

class Scene;

class Presenter : public Component, public ScreenObserver, private MatchEventListener {
 public:
  static constexpr float kPopSeconds = 1.0f;       // a money change stays this long
  static constexpr float kFlashSeconds = 0.15f;    // one half-beat of an owner-mark flash
  static constexpr int kFlashBeats = 3;            // flashes per purchase or rent
  static constexpr float kStartCueSeconds = 1.5f;  // the start bonus stays this long
  // Once the person has pressed something (and has so had the chance to read it), the log goes
  // this long later; until then it stays, however long the person takes or an advert stands.
  static constexpr float kLogSeconds = 10.0f;

  // Binds its elements and the game screen's ones it watches; throws LayoutError for a missing
  // one. Listens to the tree from now until it is destroyed.
  // `scene` is the game screen's controller, whose match events it listens to; null on another
  // screen.
  Presenter(Services& services, ElementTree& tree, Element& element, Scene* scene);
  ~Presenter() override;

  void on_create() override;  // the interface language and the fixed texts
  // Catches up with what changed without a label being written: a fixture's money, a seat that
  // dropped out (its veil follows the match state).
  void on_frame() override;
  // tile_card_0 .. tile_card_25; story_open, story_earlier, story_later, story_close
  void add_operations(OperationTable& ops) override;

  // The history: opens on the rotation going on; earlier and later turn its pages, at the ends
  // they do nothing; close hides it. The story it reads (for tests and the driver).
  void open_history();
  void history_earlier();
  void history_later();
  void close_history();
  const MatchStory* story() const { return story_ ? &*story_ : nullptr; }

  // Shows the card of square 0..25; does nothing for another square, or while the tile cannot
  // be pressed (a modal panel above it, as for any control). Pressing the tile whose card is
  // open closes it.
  void open_tile_card(int square);
  // The card of one of the human's figures, the houses (assets) or the drops (oil): what it is
  // and what changes it. Pressing its figure again closes it, as for a tile.
  enum class Figure { Houses, Drops };
  void open_figure_card(Figure figure);
  // The square whose card is shown, or -1 (also while a figure's card is shown).
  int card_square() const { return card_square_ < kSquares ? card_square_ : -1; }
  // The seat lit in the seat strip, or -1.
  int seat_on_turn() const { return ring_seat_; }

  // ScreenObserver
  void on_shown_changed(const Element& e, bool shown) override;
  void on_text(const Element& e, const std::string& text, bool shaped) override;
  void on_picture(const Element& e, const std::string& picture) override;
  void on_press(const Element& control) override;
  void on_decision(const Decision& decision) override;

 private:
  void name_seats_in(MatchStory& story) const;
  // MatchEventListener: what the rules report drives the ring, the start bonus, the flashes and
  // the sounds of the match.
  void on_match_event(const MatchEvent& event) override;

  bool loading() const;
  // Writes a cue text: Arabic-shaped in the Arabic interface when the label can shape, else plain.
  void write(Element* label, std::string_view text);
  void play(std::string_view clip);
  std::string numbered(CueText what, std::int32_t number) const;  // "Price 90"
  int money_seat(const Element& e) const;  // seat of a money label, or -1

  void money_written(int seat, const std::string& text);
  void light_seat(int seat);
  void show_last_roll(int seat, int face);  // a computer seat's face in the strip
  void tell_kept_story();
  // The log follows the story; `at_once` brings it up now (else it waits for the turn's end).
  void story_told(bool at_once);
  void show_log();  // up, with no fade until the person presses
  void show_history_page();
  void flash(int square);
  void rotation_started();
  void rotation_ended();
  void close_card();
  void clear_log();
  void show_results();
  void sync_dropped_out();

  Routine pop_money(int seat, std::int64_t delta);
  Routine flash_mark(int square);
  Routine show_start_bonus(std::int32_t amount);
  Routine fade_log();

  GameManager& game_;
  MatchEvents* events_ = nullptr;  // the game screen's; null on a tree without a match
  const MatchRecord* record_ = nullptr;  // the game screen's, likewise
  bool arabic_ = false;
  // Per seat, the money the last written label followed (so a fixture's change pops nothing).
  std::array<std::int32_t, kSeats> money_seen_{};
  int ring_seat_ = -1;
  int card_square_ = -1;
  int closed_by_press_ = -1;  // the card a press just closed, so its own tile does not reopen it
  std::optional<MatchStory> story_;
  std::size_t history_page_ = 0;
  bool log_has_text_ = false;

  std::array<RoutineId, kSeats> pops_{};
  std::array<RoutineId, kSquares> flashes_{};
  RoutineId start_cue_ = 0;
  RoutineId log_fade_ = 0;

  // The game screen's elements it watches.
  Element *txt_mymoney_, *PlayPanel_, *waitpanel_,
      *prisonpanel_, *luckpanel_, *result_panel_, *loadingpanel_, *img_showrand_;
  std::vector<Element*> txt_playersMoney_, imgs_of_players_, lbls_;
  // Its own.
  std::vector<Element*> seat_die_;
  Element *figure_hit_houses_, *figure_hit_drops_, *txt_figure_houses_, *txt_figure_drops_;
  std::vector<std::string> dice_faces_;
  std::vector<Element*> turn_ring_, money_up_, money_down_, money_red_, seat_number_, seat_out_,
      txt_seat_out_, tile_hit_, mark_flash_;
  Element *btn_history_, *history_panel_, *txt_history_head_, *txt_history_, *btn_history_earlier_,
      *btn_history_later_, *btn_history_close_;
  Element *city_die_, *luck_die_, *start_cue_el_, *txt_start_cue_, *toast_log_, *txt_toast_log_,
      *tile_card_, *txt_card_title_, *txt_card_square_, *txt_card_price_, *txt_card_rent_,
      *txt_card_owner_, *txt_final_score_, *txt_final_best_, *saving_sign_;
};

}  // namespace souk
