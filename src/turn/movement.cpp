// Token movement: the glide that takes a seat's token to its square (where it stands there is the
// board's: screen/board_places.h).
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log.h"
#include "screen/board_places.h"
#include "screen/scene.h"
#include "turn/seat_labels.h"

namespace souk {

namespace {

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

void Scene::move(int player, int country_pos_nu) {
  if (!is_seat(player)) {
    services_.log.error("error player:" + std::to_string(player));
    return;
  }
  // Off the board, the token goes to the board's middle, facing up, as it always has.
  const auto place = square_place(player, country_pos_nu);
  if (!place) services_.log.error("error country :" + std::to_string(country_pos_nu));
  const Vec2 end = place ? place->at : Vec2{0, 0};
  const int rotation = place ? place->facing : 0;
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
  const GlideUnderWay under_way(services_.glides);
  const float speed = player == 0 ? 1.0f : services_.prefs.glide_speed();  // the computer seats' pace
  while (d2 > std::numeric_limits<float>::denorm_min()) {
    const float step = services_.glides.finish_now ? std::numeric_limits<float>::infinity()
                                                   : inverseMoveTime * speed * services_.clock.last_dt_seconds();
    body->move_body(step_toward(body->token()->body_position(), end, step));
    // The element only follows the body in the frame's physics step, so this still measures
    // from where the token stood before the move.
    d2 = squared_distance(token->token()->position, end);
    co_await next_frame();
  }
  if (ScreenObserver* o = tree_.observer()) o->on_arrive(player, token->token()->position);
}

}  // namespace souk
