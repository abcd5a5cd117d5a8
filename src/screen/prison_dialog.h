// z_prison_dialog: the game screen's prison dialog (prisonpanel). While the human is held, every
// rotation of the turn ends here instead of at the play control: pay the fine and play on, or
// stay and lose the match.
//
// The layout places it on prisonpanel. It binds prisonpanel, prisontxt, prisonbtnleave and
// prisonbtnlose by name (a missing one is a LayoutError naming the file and the element) and
// registers itself with the game screen's Scene (a layout without a Scene on its root cannot hold
// it). Its give-up control is bound to force_lose_Action, which the forced-payment panel offers
// (sell_panel.h). Sending a seat to prison is the turn's business (Scene::goto_prison).
//
// Every operation runs on the frame loop and throws nothing.
#pragma once

#include <string_view>

#include "screen/component.h"

namespace souk {

class Scene;

class PrisonDialog : public Component {
 public:
  static constexpr std::string_view kKind = "z_prison_dialog";

  // `scene` is the game screen's controller, which the panel registers with.
  PrisonDialog(Services& services, ElementTree& tree, Element& element, Scene& scene);

  // Leave_Prison.
  void add_operations(OperationTable& ops) override;

  // Writes the message and the two captions in the interface language and shows the dialog.
  // Changes no match value; called by the rotation when it comes back to a held human.
  void Show_myInprison_dialog();
  // The human pays the prison fine, even into debt, and is free (rules::leave_prison, told to
  // the Scene's match events); the money label follows, the dialog goes and the play control
  // comes up. Needs nothing: pressed when the human is not held, it still takes the fine.
  void Leave_Prison();

  Element *prisonpanel, *prisontxt, *prisonbtnleave, *prisonbtnlose;
  Element* txt_prison_fine;  // the fine and the human's money, so that leaving into debt is no surprise

 private:
  Scene& scene_;
};

}  // namespace souk
