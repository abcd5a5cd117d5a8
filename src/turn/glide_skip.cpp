/*
 * Turns a tap into a shared flag that running glides read at their next step; the control hides
 * itself once that flag is up.
 */
#include "turn/glide_skip.h"

#include "screen/element.h"

namespace souk {

void GlideSkip::on_frame() {
  const GlideState& g = services_.glides;
  element_.set_shown(services_.prefs.tap_skips_glide && g.under_way > 0 && !g.finish_now);
}

void GlideSkip::add_operations(OperationTable& ops) {
  ops["skip_glide"] = [this] { skip_glide(); };
}

void GlideSkip::skip_glide() {
  if (services_.prefs.tap_skips_glide && services_.glides.under_way > 0) services_.glides.finish_now = true;
}

}  // namespace souk
