#include "net/connectivity.h"

#include <algorithm>

#include "platform/config.h"
#include "platform/settings_store.h"
#include "platform/screens.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"

namespace souk {

namespace {

// Bytes of the UTF-8 character that begins with `lead`; a stray byte counts as a character.
std::size_t utf8_length(unsigned char lead) {
  // Bytes from 0xF8 up fail this test and fall to the next one, which returns 1 for them. For
  // example, 0xE2 gives 3, and a lone continuation byte such as 0x80 reaches the last line and
  // gives 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

z_internet::z_internet(Services& services, ElementTree& tree, Element& element)
    : Component(services, tree, element), panelchknet(&ElementBinder(tree).one("panelchknet")) {}

void z_internet::on_create() {
  write_captions();
  if (!probe_off()) GetHtmlFromUri(Check::Creation);
}

void z_internet::write_captions() {
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  souk::write_captions(tree_, offline_panel_captions(), arabic);
}

void z_internet::on_frame() {
  if (!Recheck_Internet || probe_off()) return;
  // Cleared before the start so that later frames do not start a second routine;
  // check_the_internet sets it again after its pause.
  Recheck_Internet = false;
  routines_.start(check_the_internet());
}

void z_internet::apply_callbacks() {
  for (std::size_t i = 0; i < probes_.size();) {
    // An answer is taken from the next frame on, even one that was ready at once, so that a
    // check never finishes within the frame that started it.
    if (probes_[i].asked_in_frame >= services_.clock.frame || !probes_[i].fetch->ready()) {
      // The index moves on only here. Erasing an answered probe shifts the next one into the same
      // position.
      ++i;
      continue;
    }
    // The kind and the result are copied out first, because erasing destroys the probe and its
    // fetch.
    const Check check = probes_[i].check;
    const std::string result = probe_result(probes_[i].fetch->result());
    probes_.erase(probes_.begin() + static_cast<std::ptrdiff_t>(i));
    apply(check, result);
  }
}

void z_internet::add_operations(OperationTable& ops) {
  ops["Recheck_action"] = [this] { Recheck_action(); };
  ops["out_action"] = [this] { out_action(); };
  ops["play_offline_action"] = [this] { play_offline_action(); };
}

Routine z_internet::check_the_internet() {
  periodic_result_.reset();
  GetHtmlFromUri(Check::Periodic);
  while (!periodic_result_) co_await next_frame();
  // An unset optional means still waiting, while a set but empty string means the probe failed.
  const bool failed = periodic_result_->empty();
  periodic_result_.reset();
  if (failed) tell_check_failed();
  co_await pause_seconds(kRecheckSeconds);
  Recheck_Internet = true;
}

void z_internet::enable_panelchknet() { panelchknet->show(); }

void z_internet::tell_check_failed() {
  // Only the automatic checks come through here; a failed recheck shows the panel even after the
  // player chose to play offline.
  if (!services_.run.play_offline) enable_panelchknet();
}

void z_internet::play_offline_action() {
  services_.run.play_offline = true;
  panelchknet->hide();
}

void z_internet::Recheck_action() {
  if (probe_off()) {
    panelchknet->hide();
    return;
  }
  // The person sees that the press was taken and the check is on its way.
  if (!in_flight(Check::Recheck)) tell(TextId::OfflineChecking);
  GetHtmlFromUri(Check::Recheck);
}

void z_internet::tell(TextId what) {
  told_ = what != TextId::OfflineMessage;
  write_own_words(tree_, "txtchknet", what, is_arabic_code(services_.store.get_text("Language_Code", "eng")));
}

bool z_internet::probe_off() const { return services_.config.probe.url.empty(); }

bool z_internet::in_flight(Check check) const {
  for (const Probe& p : probes_)
    if (p.check == check) return true;
  return false;
}

void z_internet::out_action() { services_.host.load_screen(kMainMenuScreen); }

void z_internet::GetHtmlFromUri(Check check) {
  // A press of Try Again while its probe still waits for an answer waits for that same answer:
  // a person hammering the control must not open a connection per press.
  if (in_flight(check)) return;
  probes_.push_back(
      Probe{check, services_.http.get(services_.config.probe.url, kProbeChars), services_.clock.frame});
  // The probe is queued before this start, because a routine runs its first step at once and would
  // end immediately on an empty list. One waiter serves all probes in flight.
  if (!routines_.running(answers_waiter_)) answers_waiter_ = routines_.start(wait_for_answers());
}

Routine z_internet::wait_for_answers() {
  while (!probes_.empty()) co_await next_frame();
}

void z_internet::apply(Check check, const std::string& result) {
  switch (check) {
    case Check::Creation:
      if (result.empty()) tell_check_failed();
      break;
    case Check::Periodic:
      periodic_result_ = result;
      break;
    case Check::Recheck:
      if (result.empty()) {
        tell(TextId::OfflineStillNone);
        enable_panelchknet();
      } else if (carries_marker(result)) {
        panelchknet->hide();
        // The next time the panel comes up it says what it always said.
        if (told_) tell(TextId::OfflineMessage);
      } else {
        tell(TextId::OfflineNotTheGame);
      }
      break;
  }
}

bool z_internet::carries_marker(const std::string& result) const {
  return result.find(services_.config.probe.marker) != std::string::npos;
}

std::string z_internet::probe_result(const HttpResult& answer) {
  if (!answer.ok || answer.status < 200 || answer.status > 298) return {};
  const std::string& body = answer.body;
  std::string result;
  std::size_t at = 0;
  int chars = 0;
  for (; at < body.size() && chars < kProbeChars; ++chars) {
    // The length is cut to the bytes that remain, so a character broken off at the end of the body
    // is not read past it.
    const std::size_t len = std::min(utf8_length(static_cast<unsigned char>(body[at])), body.size() - at);
    result.append(body, at, len);
    at += len;
  }
  // The padding keeps a successful answer from ever being empty, which the checks read as failure.
  // A 10-character body gets 70 NULs, and an empty body with status 200 gets 80.
  result.append(static_cast<std::size_t>(kProbeChars - chars), '\0');
  return result;
}

}  // namespace souk
