// The back key on the game screen and the exit dialog it opens.
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/scene.h"

namespace souk {

void Scene::on_frame() {
  if (services_.host.back_pressed()) load_exit_panel();
}

void Scene::load_exit_panel() {
  const bool arabic = arabic_interface();
  Update_UI(txtexit, arabic ? "هل تريد الخروج ؟" : "Do you want to Exit ?");
  Update_UI(txtbtn_exit, arabic ? "خروج" : "Exit");
  Update_UI(txtbtnsaveand_exit, arabic ? "حفظ اللعبة" : "Save and Exit");
  Update_UI(txtbtnstayno_exit, arabic ? "ابقى" : "Stay");
  panelexit->show();
}

// Handed to the store without waiting: leaving never hangs on a busy file, and a flag that could
// not be cleared only keeps the earlier saved match, which loses nothing.
void Scene::exit_action() {
  services_.store.submit_group({StoreWrite{"is_saved", std::int32_t{0}}});
  services_.host.load_screen(kMainMenuScreen);
}

void Scene::save_exit_action() {
  txt_save_problem->hide();  // an earlier refusal is old news while this save runs
  routines_.start(co_save());
}

void Scene::stay_action() { panelexit->hide(); }

}  // namespace souk
