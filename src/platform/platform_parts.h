// The platform parts one application runs on, each one the interface of its own header. The
// application and every component reach them through this one list, so that a new part is
// declared here once and every user of the list sees it.
#pragma once

namespace souk {

class SettingsStore;
class Random;
class Log;
class Audio;
class AdsSdk;
class HttpClient;

struct PlatformParts {
  SettingsStore& store;
  Random& random;
  Log& log;
  Audio& audio;
  AdsSdk& ads;
  HttpClient& http;
};

}  // namespace souk
