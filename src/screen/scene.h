// Scene: the controller of the game screen (screen 1).
//
// It keeps the board, the seats' labels and tokens, the play and waiting panels, the luck panel,
// the toasts and the loading cover, in fields named as the screen inventory names them, bound
// by name when the screen is created. It holds the per-match values of the screen (interface
// language, dropped-out count, the city on display in the sell panel), runs the turn: the
// start-up, the rolls, the glides, the rotation, the computer seats and their liquidations, and
// keeps the saved match. The dialogs and panels that ask the person to decide are components of
// their own, placed by the layout and handed this Scene as they are built, with which they
// register: the city dialog (city_dialog.h), the forced payment with the sell panel
// (sell_panel.h), the prison dialog (prison_dialog.h), the result panel (result_panel.h) and the
// exit dialog (exit_dialog.h); their operations are theirs (city_dialog().Buy_country_Action()).
// What the turn waits for is the match's (GameManager::turn, match/turn.h); a deciding control
// hands its Decision to `decide`.
//
// Where each member is implemented:
//
//   turn/scene.cpp           binding, the panels' registration, text output (Update_UI, set_nu,
//                            co_toast, dice_show_hide)
//   turn/startup.cpp         starting, the screen's fixed captions
//   turn/movement.cpp        move, co_move
//   turn/human_turn.cpp      My_Play_Action
//   turn/decisions.cpp       decide, decide_now
//   turn/rotation.cpp        Pass_the_turn, co_Pass_the_turn, show_myturn_dialog, resume_turn
//   turn/computer_turn.cpp   A_player_ACTION
//   turn/luck.cpp            luck_action, close_luck
//   turn/prison.cpp          goto_prison (and the prison dialog)
//   turn/match_end.cpp       Ai_player_lost (and the result panel)
//   trade/owner_marks.cpp    show_sold_label, hide_sold_label
//   trade/liquidation.cpp    Ai_player_bankrupted, Ai_try_sell_country
//   save/saved_match.cpp     save_current_state, load_current_state, co_save, start_save,
//                            keep_as_play_goes_on, forget_finished_match
//   save/exit_dialog.cpp     the back key (on_frame) (and the exit dialog)
//   ads/scene_adverts.cpp    open_intrastitial_ad, show_rewarded_video
//
// Every operation runs on the frame loop; none throws. Impossible values go to the diagnostic
// log and play goes on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/board.h"
#include "match/game_manager.h"
#include "match/match_events.h"
#include "match/match_record.h"
#include "platform/settings_store.h"
#include "screen/component.h"
#include "screen/element.h"

namespace souk {

class CityDialog;
class SellPanel;
class PrisonDialog;
class ResultPanel;
class ExitDialog;
class HandOffCard;

class Scene : public Component {
 public:
  // Binds every element reference; throws LayoutError for a missing element or a list of the
  // wrong length.
  Scene(Services& services, ElementTree& tree, Element& root);
  ~Scene() override;

  // What the rules report as they change the match (match_events.h); the screen owns the list of
  // listeners, and each listener removes itself before it goes.
  MatchEvents& match_events() { return match_events_; }
  // The match's past as far as this screen knows it: every event since the match was dealt, or
  // the stored past of a continued match and every event since (match_record.h).
  const MatchRecord& match_record() const { return match_record_.record(); }

  // Every panel has registered itself by now; a panel the layout left out is a LayoutError
  // naming the file and the panel's element.
  void on_assembled() override;
  void on_create() override;  // starts `starting`
  void on_frame() override;   // the back-key check
  // An open match (dealt or continued, no result yet) is saved with its flag in one group; during
  // the pause of Save and Exit, the match that save captured is the one kept.
  WriteTicket keep_for_next_start() override;
  // The match could not be kept for a close: logged, and the exit dialog tells why, offering
  // to try again or to leave without saving (ExitDialog::tell_close_refused).
  void tell_leaving_refused(StoreProblem problem) override;
  void add_operations(OperationTable& ops) override;

  // --- per-match values of the screen ---
  std::string Language_Code = "eng";
  std::int32_t Lost_players_nu = 0;
  std::int32_t country_in_sellPanel = 0;
  float inverseMoveTime = 0;

  bool arabic_interface() const;  // Language_Code lower-cased equals "ara"
  // The person whose turn it is, or whose turn was the last of a person: the seat the play
  // panel, the city dialog, the luck panel, the prison dialog and the sell panel act for. Seat 0
  // in a match of one person.
  int person() const { return person_; }
  // Writes the seat's money into its label (the person's panel for seat 0, the seat strip for
  // the others).
  void show_seat_money(int seat);
  GameManager& game() const { return services_.game; }
  // The square pictures of the board mode in play.
  const std::vector<std::string>& country_sprites() const {
    return game().is_arab_mode ? arab_country_Sprites : inter_country_Sprites;
  }

  // --- the panels, once the screen is built ---
  CityDialog& city_dialog() const { return *city_dialog_; }
  SellPanel& sell_panel() const { return *sell_panel_; }
  PrisonDialog& prison_dialog() const { return *prison_dialog_; }
  ResultPanel& result_panel() const { return *result_panel_; }
  ExitDialog& exit_dialog() const { return *exit_dialog_; }
  // Each panel registers itself as it is built; a second panel of a kind is a LayoutError naming
  // the file and its element.
  void attach(CityDialog& panel);
  void attach(SellPanel& panel);
  void attach(PrisonDialog& panel);
  void attach(ResultPanel& panel);
  void attach(ExitDialog& panel);
  void attach(HandOffCard& card);
  // The hand-off card is up: the device is on its way to the person on turn, who has not yet
  // taken it.
  bool handing_off() const;

  // --- text output ---
  void Update_UI(Element* obj, std::string_view txt_to_set);
  void set_nu(Element* gb, std::int32_t nu);
  Routine co_toast(std::string txt_to_set, float time, bool is_eng);
  Routine dice_show_hide(Element* mainobj, float time);
  void toast(std::string text, float seconds);  // starts co_toast(text, seconds, true)

  // --- start-up ---
  Routine starting();

  // --- token movement ---
  void move(int player, int country_pos_nu);
  Routine co_move(int player, Vec2 end, int rotation);

  // --- human turn, rotation, computer turn ---
  void My_Play_Action();
  void Pass_the_turn();
  // The rotation, from `first_seat` on (a continued match resumes it where it was left); by
  // default from the seat after the person whose turn just ended. It runs the computer seats and
  // stops at the next person, whose turn begins.
  Routine co_Pass_the_turn(int first_seat = -1);
  void show_myturn_dialog();
  // A continued match goes on where its turn stood when it was saved: the dialog or panel that
  // was open, the debt, the prison dialog, or the rotation from the seat that was to play; a
  // computer seat still in debt sells on.
  void resume_turn();
  Routine A_player_ACTION(int Player_nu);

  // --- luck, prison, match end ---
  void luck_action(int player, int country_pos_nu, bool is_tax);
  // The luck panel's picture and texts for a draw of `drawn` (0..20) on `square`; changes no
  // match value and shows nothing.
  void show_luck_panel(int square, int drawn, bool is_tax);
  // What a draw moves: a tax costs it, luck wins it (a draw of 0 wins nothing).
  static std::int32_t luck_amount(int drawn, bool is_tax);
  void close_luck();
  void goto_prison(int player);
  // A computer seat drops out (once); the last one out is the single person's win.
  void Ai_player_lost(int player_nu);
  // One of several people gives up: they drop out, their cities go back to the bank, and the
  // turn passes on (or the match ends when its end has come).
  void person_gives_up();
  // Whether the person on turn may hand their seat to the computer now: several people play, it
  // is the person's own turn (not the first seat's, which is always a person's), and the device
  // is in their hands.
  bool can_hand_seat() const;
  // The person on turn leaves their seat to the computer (nothing when can_hand_seat is false):
  // a held person's fine is paid as a computer seat pays it, a debt is sold off as a computer
  // seat's is, and the seat plays the rest of this turn, or the next, as the computer. At the
  // seat's later turns its card offers the seat back (HandOffCard::show_handed).
  void hand_seat_to_computer();

  // --- the board's owner marks, computer seats in debt ---
  // The owner mark of a square: shown in the buyer's colour, or hidden once it is sold back.
  void show_sold_label(int country, int buyer);
  void hide_sold_label(int country);
  Routine Ai_player_bankrupted(int Player_nu);
  bool Ai_try_sell_country(int player_nu);
  bool liquidation_running(int seat) const;
  void start_liquidation(int seat);  // starts Ai_player_bankrupted unless the seat's is running

  // --- saved match, adverts ---
  void save_current_state();
  // Continues the stored match; false when the save is damaged and a new match was dealt.
  // Values outside the sane ranges of a match are logged as damaged and replaced.
  bool load_current_state();
  // Saves the match at once, and leaves for the main menu 2 s later, once the store has kept
  // the match and then the saved-match flag. A save the store refused leaves the game screen
  // open, with the exit dialog saying that the match was not saved and why.
  Routine co_save();
  void start_save();  // starts co_save in the Scene's routines (the exit dialog's Save and Exit)
  // Kept as play goes on: when the turn comes back to the person, the open match and its flag go
  // to the store in one group (written as the occasion "turn"), so that a crash loses at most
  // the rotation in play. Nothing once the match has a result or the person left without
  // saving. A refusal is logged, and told in a toast once until a later one is kept.
  void keep_as_play_goes_on();
  // The match has a result: a raised saved-match flag is cleared (the match's keys stay, the
  // occasion "end"), so that a finished match is never offered again; `with` (the statistics
  // with this match counted) goes in the same group, so the match is counted exactly when it
  // stops being offered.
  void forget_finished_match(std::vector<StoreWrite> with = {});
  // The person leaves without saving: nothing of this match is kept from now on.
  void let_match_go() { match_open_ = false; }
  void open_intrastitial_ad();
  // The rewarded video of the screen's advert component on Ads_obj (the forced payment's).
  void show_rewarded_video();

  // --- decisions ---
  // The seat on turn decides `decision` (a plain value: the panels' controls make one, and so may
  // the driver or a decider of another kind): told to the tree's observer and listeners, then
  // carried out as its control would. A decision the match does not wait for now (another seat,
  // another kind, a choice its kind does not offer) is logged as "decision refused: ..." and
  // changes nothing; returns whether it was carried out.
  bool decide(const Decision& decision);
  // Why the match does not wait for `decision` now, or nothing when it does.
  std::optional<std::string> why_refused(const Decision& decision) const;
  // The decision of the seat on turn that a control makes: `choice` for what the turn waits for.
  bool decide_now(Choice choice, int square = 0);

  // --- element references (names as in the screen inventory) ---
  std::vector<Element*> imgs, images, lbls, lbl_images, Players;
  std::vector<Element*> Players_Rigid;  // built at start-up: the token bodies
  std::vector<std::string> arab_country_Sprites, inter_country_Sprites, dice_Sprites;
  Element *img_showrand, *img_mask_rand, *dice_soundObj, *dice_img_ruolo, *btn_imgmask_roulo,
      *txt_roulo;
  Element *txt_mymoney, *txt_myassets, *txt_myscore, *txt_highscore, *txtOil;
  std::vector<Element*> txt_playersMoney, txt_playersAssets, imgs_of_players;
  Element *PlayPanel, *btn_play, *txtbtnplay, *waitpanel;
  Element *luckpanel, *luck_img, *txt_luck_head, *txt_luck_content, *txt_closeluck;
  Element *taostpanel, *txttoast, *loadingpanel, *Ads_obj;
  // Component references taken in the first step of `starting`.
  Element *image_rand = nullptr, *source_dice = nullptr, *dice_image_ruolo = nullptr,
          *luck_image = nullptr;

 private:
  void write_captions();
  void seat_the_table();
  void deal_new_match();
  // A saved match this version cannot read (no seat count, or more seats than there are): every
  // key of the store is copied under "set_aside<N>." (whatever names another version gave the
  // match's keys, they are among them), the flag is cleared, and the person is told.
  void set_aside_unreadable_match();
  // The keys of one save of the match, after the copy of an unread match still to be kept.
  std::vector<StoreWrite> match_writes() const;
  // What the store says of a group written as play goes on (`what`: its occasion), now or in a
  // later frame.
  void hear_kept(WriteTicket ticket, const char* what);
  void heard_kept(StoreProblem kept, const char* what);
  Routine co_hear_kept(WriteTicket ticket, const char* what);

  // A person's turn begins: the roll, or the prison dialog for a person held, after the hand-off
  // card when play passes to this person from someone else.
  void begin_persons_turn(int seat);
  // Several people play and one seat is left, or no person is: the standings end the match.
  bool several_peoples_match_ends();

  // Several people play and the person on turn takes the device: the card over their panels,
  // saying whose turn it is and, `with_recap`, what happened to them since their last.
  void hand_off_to(int seat, bool with_recap = true);

  int person_ = 0;
  HandOffCard* hand_off_card_ = nullptr;
  int just_handed_ = -1;  // the seat handed to the computer in this turn: no card before it now
  int taken_back_ = -1;   // the handed seat whose person took it back on its card
  std::array<RoutineId, kSeats> glide_{};        // the running glide of each token
  std::array<RoutineId, kSeats> liquidation_{};  // the running liquidation of each seat
  MatchEvents match_events_;
  MatchRecorder match_record_{match_events_};
  bool match_open_ = false;  // dealt or continued, until the screen ends
  bool turn_kept_ = false;   // the continued match came with the turn it was left in
  // The writes of a Save and Exit between its start and its flag.
  std::optional<std::vector<StoreWrite>> save_in_progress_;
  bool told_not_kept_ = false;  // the toast of a refused write as play goes on is up to date
  // The copy of a saved match this version could not read, until a group holding it is kept.
  std::vector<StoreWrite> aside_;
  CityDialog* city_dialog_ = nullptr;
  SellPanel* sell_panel_ = nullptr;
  PrisonDialog* prison_dialog_ = nullptr;
  ResultPanel* result_panel_ = nullptr;
  ExitDialog* exit_dialog_ = nullptr;
};

}  // namespace souk
