// The game screen's two ways into its advert component on Ads_obj.
#include "ads/ads_component.h"
#include "platform/log.h"
#include "screen/scene.h"

namespace souk {

void Scene::open_intrastitial_ad() {
  // A screen laid out without adverts passes the turn on as if no interstitial were loaded.
  if (z_Ads* ads = z_Ads::on(*Ads_obj)) ads->Show_intrastatial();
}

void Scene::show_rewarded_video() {
  if (z_Ads* ads = z_Ads::on(*Ads_obj))
    ads->Show_Video_Reward();
  else
    services_.log.error("no z_Ads on " + Ads_obj->name());
}

}  // namespace souk
