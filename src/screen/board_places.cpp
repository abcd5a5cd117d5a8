/*
 * Turns a seat and a board square into the point where the seat's token stands and the side it
 * faces, 0 to 3 for left, top, right and bottom. Fixed tables give the coordinate along a side,
 * and one constant per side gives the other. A separate function turns a side number into degrees.
 */
#include "screen/board_places.h"

#include <array>

#include "match/seat.h"

namespace souk {

namespace {

constexpr float kComputerLane = 0.3f;
constexpr float kLeftX = -1.81f;
constexpr float kTopY = 3.24f;
constexpr float kRightX = 1.76f;
constexpr float kBottomY = -4.28f;

// y of the squares on the left (0..8) and right (13..21) sides; unused entries are 0.
constexpr std::array<float, kSquares> kSideY{
    -4.12f, -3.3f, -2.48f, -1.66f, -0.84f, -0.08f, 0.74f, 1.5f, 2.32f,  // 0..8
    0,      0,     0,      0,                                           // 9..12
    3.11f,  2.33f, 1.54f,  0.71f,  -0.08f, -0.88f, -1.7f, -2.5f, -3.3f,  // 13..21
    0,      0,     0,      0};                                          // 22..25
// x of the squares on the top (9..12) and bottom (22..25) sides; unused entries are 0.
constexpr std::array<float, kSquares> kRowX{
    0,     0,      0,     0,     0, 0, 0, 0, 0,  // 0..8
    -1.67f, -0.85f, -0.03f, 0.79f,                // 9..12
    0,     0,      0,     0,     0, 0, 0, 0, 0,  // 13..21
    1.6f,  0.75f,  -0.04f, -0.87f};              // 22..25

// Goes by seat number alone: seats other than 0 share one lane, whoever plays them.
float lane_offset(int player) { return player == 0 ? 0.0f : kComputerLane; }

}  // namespace

// The offset is added on the left and bottom and subtracted on the top and right, so it points
// inward on each side. Seat 1 on square 10 gets x -0.85, y 3.24 - 0.3 = 2.94 and side 1.
std::optional<SquarePlace> square_place(int seat, int square) {
  // Must come before the table lookups, which do not check their index.
  if (square < 0 || square >= kSquares) return std::nullopt;
  const auto q = static_cast<std::size_t>(square);
  const float o = lane_offset(seat);
  if (square <= 8) return SquarePlace{Vec2{o + kLeftX, kSideY[q]}, 0};
  if (square <= 12) return SquarePlace{Vec2{kRowX[q], kTopY - o}, 1};
  if (square <= 21) return SquarePlace{Vec2{kRightX - o, kSideY[q]}, 2};
  return SquarePlace{Vec2{kRowX[q], o + kBottomY}, 3};
}

// Side 0 and unknown values give 0 degrees.
float facing_degrees(int facing) {
  switch (facing) {
    case 1: return 270.0f;
    case 2: return 180.0f;
    case 3: return 90.0f;
    default: return 0.0f;
  }
}

}  // namespace souk
