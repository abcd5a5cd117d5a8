// Components of a screen: its controller (Scene, MainMenu) and the components the layout places on
// elements: the game screen's panels (z_city_dialog, z_sell_panel, ...) and the service components
// (z_Ads, z_fixBug, z_internet, ...). A component is created with its screen and destroyed with
// it; it owns the timed routines it starts.
//
// Once every component of a screen exists, the screen calls on_assembled on each, in layout order,
// before it collects their operations. Per frame, it calls, in layout order: apply_callbacks
// (input step), on_frame (frame handlers, only while enabled), then ticks every component's
// routines.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/platform_parts.h"
#include "platform/routine.h"
#include "platform/settings_store.h"
#include "match/table.h"
#include "screen/preferences.h"

namespace souk {

struct GameManager;
struct Config;
class ScreenHost;
class Element;
class ElementTree;

// What the player chose for the rest of this run, kept across screen loads and never stored.
struct RunChoices {
  bool play_offline = false;  // the connectivity panel's automatic checks no longer show it
  // The table the next new match is dealt for, set by the table-setup page; nothing deals the
  // quick match (Table::quick()).
  std::optional<Table> next_table;
  // The command line's table (autoplay's --table): every match of the run is dealt for it, ahead
  // of any other choice.
  std::optional<Table> every_table;
};

// The application's services, reachable from every component of every screen. The platform
// parts come in as a whole (`services_.store`, `services_.log`, ...), so that a part added to
// PlatformParts reaches every component without a line here.
struct Services : PlatformParts {
  GameManager& game;
  ScreenHost& host;
  const FrameClock& clock;
  const Config& config;
  RunChoices& run;
  // The stored settings as the current screen was built with them (the settings page updates
  // them as it stores them), and the glides under way.
  Preferences& prefs;
  GlideState& glides;
};

using Operation = std::function<void()>;
using OperationTable = std::map<std::string, Operation, std::less<>>;

class Component {
 public:
  Component(Services& services, ElementTree& tree, Element& element)
      : services_(services), tree_(tree), element_(element), routines_(services.clock) {}
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Runs once every component of the screen has been built, before the screen collects their
  // operations and before any creation handler: a component that needs another one checks here
  // that the layout placed it, and throws LayoutError naming the file when it did not.
  virtual void on_assembled() {}
  // Runs once, when the screen has been created (after every component exists).
  virtual void on_create() {}
  // Runs every frame while enabled.
  virtual void on_frame() {}
  // Applies what arrived from other threads since the last frame (input step).
  virtual void apply_callbacks() {}
  // The operations that controls of the layout may bind.
  virtual void add_operations(OperationTable&) {}
  // How many characters the person erased this frame, then what they typed (UTF-8, as the
  // keyboard gave it), offered to every component in layout order; the one whose field is the
  // tree's text entry (ElementTree::text_entry) takes it, the others ignore it.
  virtual void on_typed(std::string_view typed, int erased) {
    static_cast<void>(typed);
    static_cast<void>(erased);
  }
  // The game is going away without the player's say (the window closed, a signal, a browser
  // page hidden or closed): hand the store whatever the player would otherwise lose. Runs on the
  // frame loop and must not wait; the store keeps what was handed over before it closes.
  // Returns the ticket of the group handed over, 0 when there was nothing to keep.
  virtual WriteTicket keep_for_next_start() { return 0; }
  // A close the person asked for could not keep what keep_for_next_start handed over (the store
  // refused it for `problem`, or did not answer in time, as Busy): the game stays on, and the
  // component tells the person why, with a way to try again and one to leave without it.
  virtual void tell_leaving_refused(StoreProblem problem) { static_cast<void>(problem); }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  Element& element() const { return element_; }
  RoutineRunner& routines() { return routines_; }

 protected:
  Services& services_;
  ElementTree& tree_;
  Element& element_;
  bool enabled_ = true;
  RoutineRunner routines_;
};

}  // namespace souk
