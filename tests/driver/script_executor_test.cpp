// The headless parts a scripted run is built on.
#include "driver/script_executor.h"

#include <gtest/gtest.h>

namespace souk {
namespace {

// With no outage scripted, the headless connection answers at once: result() is read straight
// after get(), with no frame run between.
TEST(DriverParts, ProbesAnswerOnlineWithTheConfiguredMarkerByDefault) {
  Config config;
  config.probe.marker = "<!-- souk-online -->";
  DriverParts parts(config);
  const HttpResult r = parts.headless.http.get(config.probe.url, 80)->result();
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  // rfind searching from position 0 can match only at the very start, so the body must begin with
  // the marker; more may follow it.
  EXPECT_EQ(r.body.rfind(config.probe.marker, 0), 0u) << r.body;
}

TEST(DriverParts, TheGameSeesTheReportingStore) {
  DriverParts parts(Config{});
  int reported = 0;
  parts.store.on_write = [&](const std::string&, const StoreValue&, std::string_view) { ++reported; };
  // The write goes in by the store the game is given and must come out in both places, the
  // observer's count and the headless store underneath.
  parts.parts().store.set_int("HighScore", 5);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(parts.headless.store.get_int("HighScore", 0), 5);
}

}  // namespace
}  // namespace souk
