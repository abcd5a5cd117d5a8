// A seat of the board and what is true of it in the match.
//
// `Seat` is a seat number that has been checked: it is made once, where a number comes in from
// outside (a saved match, the driver, a layout's list index), and from then on names one of the
// six seats without further checks. `SeatState` says plainly what the match's record encodes in
// one flag per seat: whether a person at this device or the computer decides for the seat,
// whether it is held in prison, and whether it has dropped out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace souk {

inline constexpr int kSeats = 6;
inline constexpr int kSquares = 26;

class Seat {
 public:
  // The seat numbered `number`, or nothing for a number outside 0..5.
  static constexpr std::optional<Seat> from(int number) {
    if (number < 0 || number >= kSeats) return std::nullopt;
    return Seat(number);
  }
  // The seat of the person in the quick match: seat 0.
  static constexpr Seat first() { return Seat(0); }

  constexpr int number() const { return number_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(number_); }
  friend constexpr bool operator==(Seat, Seat) = default;

 private:
  constexpr explicit Seat(int number) : number_(number) {}
  int number_;
};

// Whether a number names a seat of the board (0..5).
constexpr bool is_seat(int number) { return Seat::from(number).has_value(); }

// Who decides for a seat.
enum class SeatKind : std::uint8_t { Person, Computer };

struct SeatState {
  SeatKind kind = SeatKind::Computer;
  bool in_prison = false;  // held until the fine is paid (a person's seat)
  bool out = false;        // dropped out: no more turns
  friend bool operator==(const SeatState&, const SeatState&) = default;
};

}  // namespace souk
