// The mobile ads SDK as the game uses it: one shared rewarded video, a banner and an
// interstitial. Loads and shows return at once; callbacks may come from any thread.
//
// The game side (the ads component) subscribes a listener to the rewarded video and must bring
// callbacks over to the frame loop itself.
#pragma once

#include <functional>
#include <string>

namespace souk {

class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void on_rewarded() = 0;  // the video was watched to its end
  virtual void on_closed() = 0;    // the video left the screen, rewarded or not
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void initialize(const std::string& app_id) = 0;

  // The shared rewarded video. A listener stays subscribed until unsubscribed; unsubscribing
  // an unknown listener does nothing. After `unsubscribe` returns, the listener is not called.
  virtual void subscribe_rewarded(RewardedVideoListener* listener) = 0;
  virtual void unsubscribe_rewarded(RewardedVideoListener* listener) = 0;
  virtual void load_rewarded(const std::string& unit_id) = 0;
  virtual bool rewarded_loaded() = 0;
  virtual void show_rewarded() = 0;

  // Banner across the top of the screen, full width; shown by the SDK once loaded.
  virtual void create_banner(const std::string& unit_id) = 0;
  virtual void load_banner() = 0;

  virtual void create_interstitial(const std::string& unit_id) = 0;
  virtual void load_interstitial() = 0;
  virtual bool interstitial_loaded() = 0;
  virtual void show_interstitial() = 0;
};

}  // namespace souk
