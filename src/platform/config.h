// Deployment values: the ad network ids and the connectivity probe. Every value has a built-in
// default; a configuration file may override any of them.
#pragma once

#include <string>

namespace souk {

struct Config {
  struct Ads {
    std::string app_id = "souk-local-app";
    std::string banner_unit = "souk-local-banner";
    std::string interstitial_unit = "souk-local-interstitial";
    std::string rewarded_unit = "souk-local-rewarded";
  } ads;
  struct Probe {
    // A small public page whose first 80 characters hold the marker.
    std::string url = "http://example.com/";
    std::string marker = "Example Domain";
  } probe;
};

}  // namespace souk
