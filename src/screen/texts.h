// The interface's own texts, one table per language. A text is named by its id and read in the
// interface language (Arabic when `arabic`, else English). A text with numbers or names in it has
// numbered slots, "{0}" to "{9}", that the formatter fills; each language puts them where its own
// word order wants them ("You owe {0}: {1}." / "عليك {0}: {1}.").
//
// The game's fixed captions and the words the rules name (the turn line, the luck panel, the
// result panel, the prison captions, the exit question) are not here: they stay beside the code
// that writes them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace souk {

enum class TextId {
  // Why a write of the store was refused, as the end of a sentence.
  ReasonDiskFull,
  ReasonBusy,
  ReasonReadOnly,
  ReasonFailed,
  // What the player is told when the store lets them down; {0} is the reason, or the path of the
  // set-aside file.
  MatchNotSaved,
  MatchNotKept,
  MatchFromAnotherVersion,
  LastMomentsNotKept,
  ScoreNotKept,
  StoreSetAside,
  // What a debt is for; {0} is the seat the rent goes to.
  DebtRentTo,
  DebtTax,
  DebtPrisonFine,
  // The sell panel: what is owed ({0} the amount, {1} what for) and what a sale leaves.
  OweNothingNow,
  Owe,
  OweFor,
  NoDebt,
  SaleCoversDebt,
  SaleLeavesDebt,
  // The city dialog: how much the human lacks to buy ({0}).
  BuyShort,
  // The prison dialog: {0} the fine, {1} the human's money.
  PrisonFineAndMoney,
  // The dialog after a save refused on closing the game.
  CloseQuestion,
  CloseLeave,
  CloseTryAgain,
  CloseStay,
  // What a screen reader is told of the controls that show no words of their own; {0} the
  // square's number, {1} its name.
  NameSound,
  NameMatchHistory,
  NameHouses,
  NameDrops,
  NameSquare,
  NameSquareCalled,
  // The connectivity panel that both screens carry.
  OfflineHead,
  OfflineMessage,
  OfflineRecheck,
  OfflineLeave,
  OfflinePlayOffline,
  // What Try Again is doing, and what it found when the panel stays.
  OfflineChecking,
  OfflineStillNone,
  OfflineNotTheGame,
  // The cues on the game screen: start bonus, the seats out, the square card, the final score,
  // the sign that a save is under way.
  CueStartBonus,
  CueOut,
  CueSquare,
  CuePrice,
  CueRent,
  CueOwner,
  CueNoOwner,
  CueStartSquare,
  CueLuckSquare,
  CueTaxSquare,
  CuePrisonSquare,
  CueScore,
  CueBest,
  CueSaving,
  // The table-setup page: its opening control on the menu, its head, the seats' count ({0}),
  // what sits at a seat, the hint of an empty name, its controls, and why it does not start.
  SetupOpen,
  SetupHead,
  SetupSeats,
  SetupPerson,
  SetupComputer,
  SetupNameHint,
  SetupStart,
  SetupBack,
  SetupNeedPerson,
  // The hand-off card: whose turn ({0} the name), and what dismisses it.
  HandOffTurn,
  HandOffReady,
  // The card of a person's seat the computer plays for now: the card takes it back, the control
  // beside it lets the computer play on; the exit dialog's control that hands the seat over.
  HandOffTakeBack,
  HandOffLeaveToComputer,
  HandSeatToComputer,
  // The recap on the card, one line per event since the seat's last turn; {0} and {2} are
  // names, {1} an amount. RecapMore counts the lines left out ({0}); RecapNothing names the seat.
  RecapPaidRent,
  RecapGotRent,
  RecapBought,
  RecapDropped,
  RecapPrison,
  RecapMore,
  RecapNothing,
  // The statistics page: its heading, each figure's caption, the longest match in rotations ({0}:
  // one, a few (3 to 10 in Arabic counting), many), its close control and what a screen reader
  // is told of the menu's control that opens it.
  StatsHead,
  StatsPlayed,
  StatsWon,
  StatsBest,
  StatsAverage,
  StatsLongest,
  StatsRotationOne,
  StatsRotationsFew,
  StatsRotations,
  StatsClose,
  NameStatistics,
  // The chart beside the result: its heading, and the rotations it covers ({0} to {1}).
  ChartHead,
  ChartRotations,
  // The how-to-play page: its heading, the page number ({0} of {1}), its controls, and one text
  // per topic, a title line and the lines under it.
  HowToTitle,
  HowToPage,
  HowToBack,
  HowToNext,
  HowToClose,
  HowToRing,
  HowToBuy,
  HowToLuck,
  HowToPrison,
  HowToDebt,
  HowToOut,
  HowToWin,
  HowToTap,
  HowToHouses,
  HowToDrops,
  HowToRevenue,
  HowToYourWay,
  // The hint a first match shows until a tile is tapped.
  HintTapTile,
  // The line under the city dialog's figures that says what its revenue is.
  NoteRevenue,
  // The settings page: its heading and rows; {0} the volume in percent.
  SettingsTitle,
  SettingsVolume,
  SettingsVolumeValue,
  SettingsSoundOn,
  SettingsSoundOff,
  SettingsPace,
  SettingsPaceAsWritten,
  SettingsPaceFast,
  SettingsTapSkipsOn,
  SettingsTapSkipsOff,
  SettingsLanguageAndBoard,
  SettingsClose,
  // What a screen reader is told of the round controls that open the pages.
  NameHowToPlay,
  NameSettings,
  NameVolumeDown,
  NameVolumeUp,
  NameSkipGlide,
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::NameSkipGlide) + 1;

// The text as the table holds it, slots unfilled. Never empty; an id outside the enum is a fault
// of the caller and gives an empty view.
std::string_view text(TextId id, bool arabic);

// How many values the text of `id` takes: one more than its highest slot, the same in both
// languages.
std::size_t slot_count(TextId id);

// The text with slot {n} replaced by values[n]. A slot without a value is kept as written, so
// that a missing value shows rather than vanishes; values beyond the text's slots are ignored.
std::string text(TextId id, bool arabic, std::initializer_list<std::string_view> values);

// The formatter on its own, for any text with "{n}" slots (n a single digit).
std::string fill_slots(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace souk
