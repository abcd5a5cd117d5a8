// MainMenu: the controller of screen 0. Its start control opens the game screen; the back key
// quits the app.
#pragma once

#include "screen/component.h"

namespace souk {

class MainMenu : public Component {
 public:
  MainMenu(Services& services, ElementTree& tree, Element& root);

  void on_frame() override;  // the back key quits
  void add_operations(OperationTable& ops) override;

  void startgame();
};

}  // namespace souk
