#include "menu/main_menu.h"

#include "platform/screens.h"
#include "screen/layout.h"

namespace souk {

MainMenu::MainMenu(Services& services, ElementTree& tree, Element& root)
    : Component(services, tree, root) {
  ElementBinder(tree).one("btn_start");
}

void MainMenu::on_frame() {
  if (services_.host.back_pressed()) services_.host.quit();
}

void MainMenu::add_operations(OperationTable& ops) {
  ops["startgame"] = [this] { startgame(); };
}

void MainMenu::startgame() { services_.host.load_screen(kGameScreen); }

}  // namespace souk
