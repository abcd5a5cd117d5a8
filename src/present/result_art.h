// z_result_art: the picture over the result panel's text tells the end of the match at a glance,
// the win's trophy ("art/result") or the loss's own picture ("art/loss"). The layout places it on
// the picture element it sets. It listens to the game screen's match events and sets the picture
// as the match ends, just before the result panel is shown. It never writes the match state.
#pragma once

#include "match/match_events.h"
#include "screen/component.h"
#include "screen/element.h"

namespace souk {

class Scene;

class ResultArt : public Component, private MatchEventListener {
 public:
  // Listens to the game screen's match events; on another screen it has nothing to show.
  // `scene`: the game screen's controller, whose events say the result; null on another screen.
  ResultArt(Services& services, ElementTree& tree, Element& picture, Scene* scene);
  ~ResultArt() override;

 private:
  void on_match_event(const MatchEvent& event) override;

  MatchEvents* events_ = nullptr;
};

}  // namespace souk
