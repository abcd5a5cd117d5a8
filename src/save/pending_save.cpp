// Operations whose rules have not been built yet. Each moves to its own file when it is.
#include "screen/scene.h"

namespace souk {

void Scene::force_watchAd_Action() {}
void Scene::save_current_state() {}
void Scene::load_current_state() {}
Routine Scene::co_save() { co_return; }
void Scene::open_intrastitial_ad() {}

}  // namespace souk
