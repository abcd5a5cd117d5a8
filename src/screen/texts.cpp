/*
 * Holds the interface's texts in both languages and fills their numbered slots. The enum value of
 * an id is the index of its row, so a lookup is a plain array access, and a compile-time check
 * keeps the rows and the enum in step. The two-argument text() hands out a view of the stored
 * pattern; the three-argument one passes that pattern through fill_slots() and returns a string of
 * its own. The slot finder is shared by the counting and the filling, so both agree on what a slot
 * is.
 */
#include "screen/texts.h"

#include <algorithm>
#include <array>

namespace souk {

namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// they can be handed out freely. English comes before Arabic in each row; both have the same type,
// so the compiler does not notice when they are swapped.
struct Entry {
  TextId id;
  std::string_view english, arabic;
};

// Each row names its id, so that a row out of place fails the check below at compile time.
constexpr std::array<Entry, kTextCount> kTexts{{
    {TextId::ReasonDiskFull, "the disk is full.", "القرص ممتلئ."},
    {TextId::ReasonBusy, "another program is using the game's file.", "ملف اللعبة مشغول ببرنامج آخر."},
    {TextId::ReasonReadOnly, "the game's file cannot be written.", "لا يمكن الكتابة في ملف اللعبة."},
    {TextId::ReasonFailed, "writing the game's file failed.", "تعذرت الكتابة في ملف اللعبة."},
    {TextId::MatchNotSaved, "The match was not saved: {0}\nYou can try again.",
     "لم تحفظ المباراة: {0}\nيمكنك المحاولة مرة أخرى."},
    {TextId::MatchNotKept, "The match could not be kept as you play: {0}",
     "تعذر حفظ المباراة أثناء اللعب: {0}"},
    {TextId::MatchFromAnotherVersion,
     "This saved match is from another version and could not be continued.",
     "هذه المباراة المحفوظة من إصدار آخر وتعذر إكمالها."},
    {TextId::LastMomentsNotKept, "When the game was last closed, its last moments could not be kept: {0}",
     "أغلقت اللعبة دون حفظ آخر لحظات المباراة: {0}"},
    {TextId::ScoreNotKept, "The best score was not stored: {0}", "لم تحفظ أفضل نتيجة: {0}"},
    {TextId::StoreSetAside,
     "The game's file could not be read, so a new one was started. The old file is kept as:\n{0}",
     "تعذرت قراءة ملف اللعبة فبدأ ملف جديد. الملف القديم محفوظ في:\n{0}"},
    {TextId::DebtRentTo, "the rent to Player {0}", "إيجار للاعب {0}"},
    {TextId::DebtTax, "a tax", "ضريبة"},
    {TextId::DebtPrisonFine, "the prison fine", "غرامة السجن"},
    {TextId::OweNothingNow, "You owe nothing now.", "لا دين عليك الآن."},
    {TextId::Owe, "You owe {0}.", "عليك {0}."},
    {TextId::OweFor, "You owe {0}: {1}.", "عليك {0}: {1}."},
    {TextId::NoDebt, "You have no debt.", "لا دين عليك."},
    {TextId::SaleCoversDebt, "This sale covers your debt of {0}.", "هذا البيع يغطي دينك ({0})."},
    {TextId::SaleLeavesDebt, "After this sale you still owe {0}.", "بعد هذا البيع يبقى عليك {0}."},
    {TextId::BuyShort, "{0} short", "ينقصك {0}"},
    {TextId::PrisonFineAndMoney, "The fine is {0}; you have {1}.", "الغرامة {0}، ومعك {1}."},
    {TextId::CloseQuestion, "Close the game ?", "إغلاق اللعبة ؟"},
    {TextId::CloseLeave, "Leave without saving", "خروج دون حفظ"},
    {TextId::CloseTryAgain, "Try again", "حاول مرة أخرى"},
    {TextId::CloseStay, "Stay", "ابقى"},
    {TextId::NameSound, "Sound", "الصوت"},
    {TextId::NameMatchHistory, "Match history", "سجل المباراة"},
    {TextId::NameHouses, "Houses", "المنازل"},
    {TextId::NameDrops, "Drops", "القطرات"},
    {TextId::NameSquare, "Square {0}", "المربع {0}"},
    {TextId::NameSquareCalled, "Square {0}, {1}", "المربع {0}، {1}"},
    {TextId::OfflineHead, "No connection", "لا يوجد اتصال"},
    {TextId::OfflineMessage, "Connect to the internet\nand try again.", "اتصل بالإنترنت\nثم حاول مرة أخرى"},
    {TextId::OfflineRecheck, "Try Again", "حاول مجددا"},
    {TextId::OfflineLeave, "Leave", "خروج"},
    {TextId::OfflinePlayOffline, "Play offline", "العب دون اتصال"},
    {TextId::OfflineChecking, "Checking the connection…", "جارٍ التحقق من الاتصال…"},
    {TextId::OfflineStillNone, "Still no connection.\nCheck your network and try again.",
     "لا يزال الاتصال مقطوعا.\nتحقق من شبكتك ثم حاول مرة أخرى."},
    {TextId::OfflineNotTheGame, "A page answered, but not the game's:\nthe network may ask you to sign in.",
     "أجابت صفحة ليست صفحة اللعبة:\nقد تطلب الشبكة تسجيل الدخول."},
    {TextId::CueStartBonus, "Start bonus", "مكافأة البداية"},
    {TextId::CueOut, "OUT", "خارج"},
    {TextId::CueSquare, "Square", "المربع"},
    {TextId::CuePrice, "Price", "السعر"},
    {TextId::CueRent, "Rent", "الإيجار"},
    {TextId::CueOwner, "Owner: Player", "المالك: اللاعب"},
    {TextId::CueNoOwner, "No owner", "بلا مالك"},
    {TextId::CueStartSquare, "Passing it pays your assets", "المرور بها يضيف أصولك"},
    {TextId::CueLuckSquare, "Luck: win 0 to 20", "حظك: تربح من 0 إلى 20"},
    {TextId::CueTaxSquare, "Tax: pay 0 to 20", "محاكمة: تدفع من 0 إلى 20"},
    {TextId::CuePrisonSquare, "Prison: fine 200", "السجن: الغرامة 200"},
    {TextId::CueScore, "Score", "النقاط"},
    {TextId::CueBest, "Best", "أفضل نتيجة"},
    {TextId::CueSaving, "Saving…", "جارٍ الحفظ…"},
    {TextId::SetupOpen, "New match…", "مباراة جديدة…"},
    {TextId::SetupHead, "Who plays?", "من يلعب؟"},
    {TextId::SetupSeats, "{0} seats", "المقاعد: {0}"},
    {TextId::SetupPerson, "Person", "شخص"},
    {TextId::SetupComputer, "Computer", "الحاسوب"},
    {TextId::SetupNameHint, "Tap to type a name", "المس لكتابة اسم"},
    {TextId::SetupStart, "Start", "ابدأ"},
    {TextId::SetupBack, "Back", "رجوع"},
    {TextId::SetupNeedPerson, "The first seat is always a person's: the player at this device.", "المقعد الأول دائمًا لشخص: اللاعب على هذا الجهاز."},
    {TextId::HandOffTurn, "{0}'s turn", "دور {0}"},
    {TextId::HandOffReady, "Tap when ready", "المس عندما تكون جاهزا"},
    {TextId::HandOffTakeBack, "Tap to take your seat back", "المس لتستعيد مقعدك"},
    {TextId::HandOffLeaveToComputer, "Let the computer play", "دع الحاسوب يلعب"},
    {TextId::HandSeatToComputer, "Let the computer play for me", "دع الحاسوب يلعب عني"},
    {TextId::RecapPaidRent, "{0} paid {1} rent to {2}.", "دفع {0} إيجارا قدره {1} إلى {2}."},
    {TextId::RecapGotRent, "{2} paid {1} rent to {0}.", "دفع {2} إيجارا قدره {1} إلى {0}."},
    {TextId::RecapBought, "{0} bought a city for {1}.", "اشترى {0} مدينة بمبلغ {1}."},
    {TextId::RecapDropped, "{0} dropped out.", "خرج {0} من المباراة."},
    {TextId::RecapPrison, "{0} went to prison.", "دخل {0} السجن."},
    {TextId::RecapMore, "…and {0} more.", "…و{0} غير ذلك."},
    {TextId::RecapNothing, "Nothing new since {0}'s last turn.", "لا جديد منذ دور {0} الأخير."},
    {TextId::StatsHead, "Statistics", "الإحصاءات"},
    {TextId::StatsPlayed, "Matches played", "المباريات الملعوبة"},
    {TextId::StatsWon, "Matches won", "مرات الفوز"},
    {TextId::StatsBest, "Best score", "أفضل نتيجة"},
    {TextId::StatsAverage, "Average score", "متوسط النتيجة"},
    {TextId::StatsLongest, "Longest match", "أطول مباراة"},
    {TextId::StatsRotationOne, "{0} rotation", "{0} جولة"},
    {TextId::StatsRotationsFew, "{0} rotations", "{0} جولات"},
    {TextId::StatsRotations, "{0} rotations", "{0} جولة"},
    {TextId::StatsClose, "Close", "إغلاق"},
    {TextId::NameStatistics, "Statistics", "الإحصاءات"},
    {TextId::ChartHead, "Each player's money, rotation by rotation", "مال كل لاعب جولة بعد جولة"},
    {TextId::ChartRotations, "Rotations {0} to {1}", "الجولات من {0} إلى {1}"},
    {TextId::HowToTitle, "How to play", "طريقة اللعب"},
    {TextId::HowToPage, "Page {0} of {1}", "الصفحة {0} من {1}"},
    {TextId::HowToBack, "Back", "السابق"},
    {TextId::HowToNext, "Next", "التالي"},
    {TextId::HowToClose, "Close", "إغلاق"},
    {TextId::HowToRing, "The ring\nRoll the die and go round the 26 squares. Passing Start pays you your Houses.",
     "الحلقة\nارم النرد ودر حول المربعات الستة والعشرين. المرور بالبداية يدفع لك منازلك."},
    {TextId::HowToBuy, "Buying and rent\nBuy a free city you stop on. Who stops on your city pays you a quarter of its price.",
     "الشراء والإيجار\nاشتر المدينة الحرة التي تقف عليها. من يقف على مدينتك يدفع لك ربع سعرها."},
    {TextId::HowToLuck, "Luck and tax\nA luck square gives you 0 to 20; a tax square takes 0 to 20.",
     "الحظ والمحاكمة\nمربع الحظ يعطيك من 0 إلى 20، ومربع المحاكمة يأخذ منك من 0 إلى 20."},
    {TextId::HowToPrison, "Prison and its fine\nStop on Prison and you stay there until you pay the fine of 200.",
     "السجن وغرامته\nإذا وقفت على السجن بقيت فيه حتى تدفع غرامة 200."},
    {TextId::HowToDebt, "Debts and selling\nBelow zero you must pay: sell cities for three quarters of their price, or watch a video for 220.",
     "الديون والبيع\nإذا نزل مالك عن الصفر فعليك السداد: بع مدنك بثلاثة أرباع سعرها أو شاهد فيديو مقابل 220."},
    {TextId::HowToOut, "Dropping out\nA computer player who cannot cover a debt drops out. If you give up, you lose.",
     "الخروج\nاللاعب الآلي الذي لا يغطي دينه يخرج. وإذا استسلمت خسرت."},
    {TextId::HowToWin, "Winning\nYou win when every computer player has dropped out. Your best score is kept.",
     "الفوز\nتفوز عندما يخرج كل اللاعبين الآليين. وتحفظ أفضل نتيجة لك."},
    {TextId::HowToTap, "Tap a tile\nTap any square of the board to see its card: name, price, rent and owner.",
     "المس مربعا\nالمس أي مربع في اللوحة لترى بطاقته: الاسم والسعر والإيجار والمالك."},
    {TextId::HowToHouses, "Houses\nWhat passing Start pays you, each time round the ring.",
     "المنازل\nما يدفعه لك المرور بالبداية في كل دورة حول الحلقة."},
    {TextId::HowToDrops, "Drops\nEach press of Buy costs one drop.", "القطرات\nكل ضغطة على شراء تكلف قطرة واحدة."},
    {TextId::HowToRevenue, "Revenue Per Month\nThe rent a visitor pays you for the city: a quarter of its price.",
     "عائد الشهرى\nالإيجار الذي يدفعه لك زائر المدينة: ربع سعرها."},
    {TextId::HowToYourWay, "Your way\nSettings, on the menu: the sound, and how fast the computer players play.",
     "على طريقتك\nالإعدادات في القائمة: الصوت وسرعة اللاعبين الآليين."},
    {TextId::HintTapTile, "Tap a tile to see its card", "المس مربعا لترى بطاقته"},
    {TextId::NoteRevenue, "Revenue: the rent a visitor pays you", "العائد: الإيجار الذي يدفعه لك الزائر"},
    {TextId::SettingsTitle, "Settings", "الإعدادات"},
    {TextId::SettingsVolume, "Sound volume", "مستوى الصوت"},
    {TextId::SettingsVolumeValue, "Volume {0}%", "الصوت {0}٪"},
    {TextId::SettingsSoundOn, "Sound: on", "الصوت: يعمل"},
    {TextId::SettingsSoundOff, "Sound: off", "الصوت: مكتوم"},
    {TextId::SettingsPace, "Computer players' speed", "سرعة اللاعبين الآليين"},
    {TextId::SettingsPaceAsWritten, "Normal", "عادية"},
    {TextId::SettingsPaceFast, "Fast", "سريعة"},
    {TextId::SettingsTapSkipsOn, "Tap the board to skip a move: on", "لمس اللوحة يتخطى الحركة: نعم"},
    {TextId::SettingsTapSkipsOff, "Tap the board to skip a move: off", "لمس اللوحة يتخطى الحركة: لا"},
    {TextId::SettingsLanguageAndBoard, "Language and board: on the menu.", "اللغة واللوحة: في القائمة."},
    {TextId::SettingsClose, "Close", "إغلاق"},
    {TextId::NameHowToPlay, "How to play", "طريقة اللعب"},
    {TextId::NameSettings, "Settings", "الإعدادات"},
    {TextId::NameVolumeDown, "Softer", "أخفض"},
    {TextId::NameVolumeUp, "Louder", "أعلى"},
    {TextId::NameSkipGlide, "Finish the moves", "أنه الحركات"},
}};

// Compares each row's id with its index, because text() finds a row by index and does not read the
// id. If the row of ReasonFailed (3) were left out, MatchNotSaved (4) would stand at index 3 and
// the check would give false. A row missing at the end is caught too: the array fills it with id
// 0, which does not match its index.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  return true;
}
// A new text needs an enum value and a row at the same place in both lists. kTextCount is taken
// from NameSkipGlide, so a value added after that one must take its place in the count as well.
// The check covers ids alone: a row with its translation left out still compiles and gives an
// empty Arabic text.
static_assert(rows_in_order(), "the rows of kTexts follow TextId");

// Whether a slot of exactly three characters, brace, digit, brace, starts at `at`. "{10}" and "{}"
// are no slots and stay plain text. Looking at single bytes is enough for Arabic too, since in
// UTF-8 no byte of a longer character equals a brace or a digit.
bool is_slot(std::string_view s, std::size_t at) {
  // The length test comes first and guards the three reads after it: "{0}" at index 0 passes with
  // 2 < 3, while a text that ends in "{0" fails before its end is passed.
  return at + 2 < s.size() && s[at] == '{' && s[at + 1] >= '0' && s[at + 1] <= '9' && s[at + 2] == '}';
}

// Takes the highest slot number, not the number of slots found. "{2} paid {1} rent to {0}." gives
// 3 at its first slot, and the lower ones after it change nothing. A repeated slot does not raise
// the count, a gap in the numbers is counted in, and a text without slots gives 0.
std::size_t highest_slot_plus_one(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (is_slot(s, i)) count = std::max(count, static_cast<std::size_t>(s[i + 1] - '0') + 1);
  return count;
}

}  // namespace

std::string_view text(TextId id, bool arabic) {
  const auto at = static_cast<std::size_t>(id);
  // Also catches a negative value forced into the enum, since the cast to an unsigned type turns
  // it into a huge index.
  if (at >= kTexts.size()) return {};
  return arabic ? kTexts[at].arabic : kTexts[at].english;
}

// Reads the English text alone, so a translation that used a higher slot would not be counted.
// RecapPaidRent gives 3 and NoDebt gives 0.
std::size_t slot_count(TextId id) { return highest_slot_plus_one(text(id, false)); }

// Makes a single pass over the pattern and appends to a new string. The values are read during the
// call alone, so views of temporaries may be passed.
std::string fill_slots(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  // A first guess at the size; the string grows when the values are longer than their slots.
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Plain characters get values.size() as their number, which fails the test below just as a
    // slot without a value does. One branch therefore copies both as written: "You owe {0}: {1}."
    // with the single value "50" becomes "You owe 50: {1}."
    const auto n = is_slot(pattern, i) ? static_cast<std::size_t>(pattern[i + 1] - '0') : values.size();
    if (n < values.size()) {
      // The value goes in as it is and is not searched for slots, because the loop reads the
      // pattern and not the output. A player's name that contains "{1}" therefore shows as typed.
      out += values.begin()[n];
      // Two steps here and one from the loop pass the three characters of the slot.
      i += 2;
    } else {
      // For a slot without a value this copies the opening brace; the digit and the closing brace
      // follow in the next two rounds.
      out += pattern[i];
    }
  }
  return out;
}

// The order of the values follows the slot numbers, not the order of the words, so a caller passes
// the same list for both languages. With "A", "40", "B", RecapPaidRent reads "A paid 40 rent to
// B." and RecapGotRent reads "B paid 40 rent to A." An id outside the table has an empty pattern
// and gives an empty string.
std::string text(TextId id, bool arabic, std::initializer_list<std::string_view> values) {
  return fill_slots(text(id, arabic), values);
}

}  // namespace souk
