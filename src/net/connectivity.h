// The connectivity gate of a screen (z_internet): a panel, panelchknet, shown while the probe
// page cannot be fetched.
//
// The device is probed when the component is created, again in its first frame, and then 160 s
// after each periodic probe has answered. An automatic probe that fails shows the panel; none
// ever hides it. The panel's recheck control probes once more and hides the panel when the
// answer carries the configured marker; its leave control goes to the main menu.
//
// Its third control, Play offline, hides the panel and keeps the automatic checks (creation and
// periodic) from showing it again for the rest of the run, on every screen: a player with no
// network can still start a match. The probes still run; Try Again and Leave keep their meaning.
// The panel's captions are written in the interface language when the component is created.
//
// At most one probe of each kind (creation, periodic, recheck) is in flight: a recheck pressed
// while the last one still waits is answered by that one. A deployment with an empty probe URL
// has no gate: nothing is probed and the panel never shows (for people who play offline).
//
// A probe never holds up the frame loop: the fetch runs off it, and its answer is collected in
// the input step of a later frame (never the frame that asked), where the check that asked for
// it goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "screen/component.h"
#include "screen/texts.h"

namespace souk {

class z_internet : public Component {
 public:
  static constexpr int kProbeChars = 80;
  static constexpr float kRecheckSeconds = 160.0f;

  // Binds panelchknet; throws LayoutError when the screen has none.
  z_internet(Services& services, ElementTree& tree, Element& element);

  void on_create() override;        // the creation check
  void on_frame() override;         // starts the periodic check when Recheck_Internet is set
  void apply_callbacks() override;  // collects the probes that have answered
  void add_operations(OperationTable& ops) override;  // Recheck_action, out_action

  // The periodic check: probe, show the panel when the probe failed, pause 160 s, then set
  // Recheck_Internet for the next frame.
  Routine check_the_internet();
  void enable_panelchknet();
  // Probe; a failure shows the panel, an answer with the marker hides it, any other leaves it.
  // While a recheck is in flight a press starts nothing. With the probe off it hides the panel.
  // The panel's message says that it is checking, then, when the panel stays, what it found (no
  // answer, or a page that is not the game's), in the interface language; once the probe is
  // found it says its first words again.
  void Recheck_action();
  bool probe_off() const;  // the configured probe URL is empty
  void out_action();  // loads the main menu
  void play_offline_action();  // hides the panel for the rest of the run's automatic checks

  // What a probe answered, as the checks see it: empty for no answer or a status outside
  // 200..298; otherwise exactly 80 characters (UTF-8 code points): the first characters of the
  // body, padded with NUL characters.
  static std::string probe_result(const HttpResult& answer);

  Element* panelchknet;
  bool Recheck_Internet = true;  // the next frame starts a periodic check

 private:
  enum class Check { Creation, Periodic, Recheck };
  struct Probe {
    Check check;
    std::unique_ptr<HttpFetch> fetch;
    std::uint64_t asked_in_frame;
  };

  // Starts a fetch of the probe URL whose result goes to `check` once it has answered.
  void GetHtmlFromUri(Check check);
  void apply(Check check, const std::string& result);
  bool in_flight(Check check) const;
  // Writes the panel's message (txtchknet).
  void tell(TextId what);
  bool told_ = false;  // the message says what a recheck did, not its first words
  // Runs frame by frame while a probe is in flight, so that a frame loop that sleeps until its
  // next routine is due still comes round to collect the answer.
  Routine wait_for_answers();
  bool carries_marker(const std::string& result) const;
  // An automatic check that failed: shows the panel unless the player chose to play offline.
  void tell_check_failed();
  void write_captions();

  std::vector<Probe> probes_;                   // in flight, oldest first
  std::optional<std::string> periodic_result_;  // handed to check_the_internet
  RoutineId answers_waiter_ = 0;
};

}  // namespace souk
