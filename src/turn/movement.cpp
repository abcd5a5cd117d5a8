// Token movement: where a seat's token stands on each square, and the glide that takes it there.
//
// The ring runs up the left side (0..8), along the top (9..12), down the right side (13..21) and
// back along the bottom (22..25). The human walks the outer lane; the computer seats share a lane
// 0.3 units further in, so their tokens overlap when they share a square.
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log.h"
#include "screen/scene.h"
#include "turn/seat_labels.h"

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

float lane_offset(int player) { return player == 0 ? 0.0f : kComputerLane; }

float squared_distance(Vec2 a, Vec2 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return dx * dx + dy * dy;
}

// The point at most `max_step` from `from` on the straight way to `to`; `to` itself when nearer.
Vec2 step_toward(Vec2 from, Vec2 to, float max_step) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float d2 = dx * dx + dy * dy;
  if (d2 == 0.0f || (max_step >= 0.0f && d2 <= max_step * max_step)) return to;
  const float d = std::sqrt(d2);
  return Vec2{from.x + dx / d * max_step, from.y + dy / d * max_step};
}

}  // namespace

bool Scene::square_target(int player, int square, Vec2& target, int& rotation) {
  if (square < 0 || square > Last_Country) {
    target = Vec2{0, 0};
    rotation = 0;
    return false;
  }
  const float o = lane_offset(player);
  if (square <= 8) {
    target = Vec2{o + kLeftX, kSideY[square]};
    rotation = 0;
  } else if (square <= 12) {
    target = Vec2{kRowX[square], kTopY - o};
    rotation = 1;
  } else if (square <= 21) {
    target = Vec2{kRightX - o, kSideY[square]};
    rotation = 2;
  } else {
    target = Vec2{kRowX[square], o + kBottomY};
    rotation = 3;
  }
  return true;
}

float Scene::facing_degrees(int rotation) {
  switch (rotation) {
    case 1: return 270.0f;
    case 2: return 180.0f;
    case 3: return 90.0f;
    default: return 0.0f;
  }
}

void Scene::move(int player, int country_pos_nu) {
  if (!is_seat(player)) {
    services_.log.error("error player:" + std::to_string(player));
    return;
  }
  Vec2 end;
  int rotation = 0;
  if (!square_target(player, country_pos_nu, end, rotation))
    services_.log.error("error country :" + std::to_string(country_pos_nu));
  // Two glides on one token would pull it two ways each frame: the newer one wins.
  routines_.stop(glide_[player]);
  glide_[player] = routines_.start(co_move(player, end, rotation));
}

Routine Scene::co_move(int player, Vec2 end, int rotation) {
  co_await next_frame();
  Element* token = Players[player];
  Element* body = Players_Rigid.empty() ? token : Players_Rigid[player];
  game().PlayerRotation[player] = rotation;
  const float facing = facing_degrees(rotation);
  token->set_facing(facing);
  if (ScreenObserver* o = tree_.observer()) o->on_glide(player, end, facing);

  float d2 = squared_distance(token->token()->position, end);
  while (d2 > std::numeric_limits<float>::denorm_min()) {
    const float step = inverseMoveTime * services_.clock.last_dt_seconds();
    body->move_body(step_toward(body->token()->body_position(), end, step));
    // The element only follows the body in the frame's physics step, so this still measures
    // from where the token stood before the move.
    d2 = squared_distance(token->token()->position, end);
    co_await next_frame();
  }
  if (ScreenObserver* o = tree_.observer()) o->on_arrive(player, token->token()->position);
}

}  // namespace souk
