// The recap on a seat's hand-off card: what happened to it and around it since its last turn,
// with names, in either language.
#include "screen/recap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace souk {
namespace {

// The result of from is dereferenced unchecked, so n has to be a number that Seat::from accepts.
Seat seat(int n) { return *Seat::from(n); }

// Omar (seat 0) and Layla (seat 2) at one device with computer seats 1 and 3.
Table family() {
  // The position in this list is the seat number. The computer seats have empty names, so the
  // expected lines call them Player 1 and Player 3.
  return Table{{{SeatKind::Person, "Omar"}, {SeatKind::Computer, ""}, {SeatKind::Person, "ليلى"},
                {SeatKind::Computer, ""}}};
}

// Omar's turn, then the computer's, Layla's and the next computer seat's, and back to Omar.
const std::vector<MatchEvent> kRound = {
    TurnBegan{0}, Rolled{0, 3}, Moved{0, 0, 3}, Bought{0, 3, 60},  // Omar's own purchase
    TurnBegan{1}, Rolled{1, 3}, Moved{1, 0, 3}, RentPaid{1, 0, 3, 12},
    TurnBegan{2}, Rolled{2, 5}, Moved{2, 0, 5}, Bought{2, 5, 80},
    TurnBegan{3}, Rolled{3, 6}, Moved{3, 0, 6}, SentToPrison{3},
    TurnBegan{0}, Rolled{0, 2}, Moved{0, 3, 5}, RentPaid{0, 2, 5, 20},
    TurnBegan{1}, Rolled{1, 4}, Moved{1, 3, 7}, TaxDrawn{1, 7, 9}, DroppedOut{1},
    TurnBegan{2},
};

// Each case cuts kRound to its first events and asks for one seat's recap. With 16 the list ends
// at seat 3's prison, just before Omar's second TurnBegan; 17 adds that event and must give the
// same lines, so a turn that has just begun does not count as the last one.
TEST(Recap, TellsEachSeatWhatHappenedSinceItsOwnLastTurnEnded) {
  const struct {
    const char* what;
    std::size_t events;  // how many of kRound have happened
    int seat;
    bool arabic;
    // Order matters: the lines are compared as a whole list, in the order of the events. The 9 tax
    // drawn by seat 1 is in none of the lists, nor is rent between two other seats.
    std::vector<std::string> lines;
  } cases[] = {
      {"Omar, back after a round: rent received, a purchase and prison of others; not his own purchase",
       16, 0, false,
       {"Player 1 paid 12 rent to Omar.", "ليلى bought a city for 80.", "Player 3 went to prison."}},
      {"the same, his new turn already begun", 17, 0, false,
       {"Player 1 paid 12 rent to Omar.", "ليلى bought a city for 80.", "Player 3 went to prison."}},
      {"Layla, back: her own purchase left out, Omar's rent to her, a drop", 26, 2, false,
       {"Player 3 went to prison.", "Omar paid 20 rent to ليلى.", "Player 1 dropped out."}},
      {"Layla in Arabic", 26, 2, true,
       {"دخل اللاعب 3 السجن.", "دفع Omar إيجارا قدره 20 إلى ليلى.", "خرج اللاعب 1 من المباراة."}},
      {"Omar, after his turn: the rent he paid in it he saw himself", 25, 0, false,
       {"Player 1 dropped out."}},
      {"before a seat's first turn: everything so far that concerns it", 8, 2, false,
       {"Omar bought a city for 60."}},
      {"nothing to tell", 7, 0, false, {"Nothing new since Omar's last turn."}},
      {"nothing to tell, in Arabic", 7, 0, true, {"لا جديد منذ دور Omar الأخير."}},
  };
  const Table table = family();
  for (const auto& c : cases) {
    // The span views kRound without copying it, so events may be at most 26, the length of kRound.
    const std::span<const MatchEvent> events(kRound.data(), c.events);
    EXPECT_EQ(recap_lines(events, seat(c.seat), table, c.arabic), c.lines) << c.what;
  }
}

TEST(Recap, ManyLinesAreCutWithACountOfTheRest) {
  // Seat 1's TurnBegan closes seat 0's turn, so all seven rents, 10 to 16, fall after it and are
  // due in the recap.
  std::vector<MatchEvent> events{TurnBegan{0}, TurnBegan{1}};
  for (int i = 0; i < 7; ++i) events.push_back(RentPaid{1, 0, 3, 10 + i});
  const Table table = family();
  // The limit includes the closing count: with 4, three rents are shown and the fourth line stands
  // for the other 4 of the 7.
  const auto lines = recap_lines(events, seat(0), table, false, 4);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Player 1 paid 10 rent to Omar.");
  EXPECT_EQ(lines[2], "Player 1 paid 12 rent to Omar.");
  EXPECT_EQ(lines[3], "…and 4 more.");
  // With no room at all the count is still given, now for all 7.
  EXPECT_EQ(recap_lines(events, seat(0), table, true, 0), std::vector<std::string>{"…و7 غير ذلك."});
  // Seven lines fit a limit of 7 exactly, so none gives way to a count.
  EXPECT_EQ(recap_lines(events, seat(0), table, false, 7).size(), 7u);
}

TEST(Recap, NamesNeverSayYou) {
  const Table table{{{SeatKind::Person, ""}, {SeatKind::Person, "Sara"}, {SeatKind::Computer, "ignored"}}};
  EXPECT_EQ(seat_name(table, 0, false), "Player 0");
  EXPECT_EQ(seat_name(table, 1, true), "Sara");
  EXPECT_EQ(seat_name(table, 2, false), "Player 2");
  // Seat 5 is past the end of this three-seat table and must still get a numbered name.
  EXPECT_EQ(seat_name(table, 5, true), "اللاعب 5");
  const std::vector<MatchEvent> events{TurnBegan{0}, TurnBegan{1}, RentPaid{1, 0, 3, 5},
                                       Bought{2, 4, 50}, TurnBegan{0}};
  for (bool arabic : {false, true})
    for (const std::string& line : recap_lines(events, seat(0), table, arabic)) {
      EXPECT_EQ(line.find("You"), std::string::npos) << line;
      EXPECT_EQ(line.find("أنت"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace souk
