/*
 * Sets its element's picture when the match-ended event arrives, and stays registered as a
 * listener from construction to destruction. Any result but Won gets the loss picture.
 */
#include "present/result_art.h"

#include "screen/scene.h"

namespace souk {

ResultArt::ResultArt(Services& services, ElementTree& tree, Element& picture, Scene* scene)
    : Component(services, tree, picture) {
  if (scene) {
    events_ = &scene->match_events();
    events_->add_listener(*this);
  }
}

ResultArt::~ResultArt() {
  if (events_) events_->remove_listener(*this);
}

void ResultArt::on_match_event(const MatchEvent& event) {
  if (const auto* ended = std::get_if<MatchEnded>(&event))
    element_.set_picture(ended->result == MatchResult::Won ? "art/result" : "art/loss");
}

}  // namespace souk
