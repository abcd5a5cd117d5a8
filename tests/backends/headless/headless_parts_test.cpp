// The one set of headless parts that tests, benchmarks, fuzz targets and the driver run on.
#include "backends/headless/headless.h"

#include <gtest/gtest.h>

#include "platform/config.h"

namespace souk {
namespace {

TEST(HeadlessParts, AnApplicationIsGivenThePartsItself) {
  HeadlessParts h;
  const PlatformParts p = h.parts();
  EXPECT_EQ(&p.store, &h.store);
  EXPECT_EQ(&p.random, &h.random);
  EXPECT_EQ(&p.log, &h.log);
  EXPECT_EQ(&p.audio, &h.audio);
  EXPECT_EQ(&p.ads, &h.ads);
  EXPECT_EQ(&p.http, &h.http);
}

TEST(HeadlessParts, AReplacedPartTakesItsPlaceAndOnlyItsPlace) {
  HeadlessParts h;
  MemoryStore mine;
  CapturedLog my_log;
  ScriptedHttp my_http("elsewhere");
  const PlatformParts store_only = h.parts({.store = &mine});
  EXPECT_EQ(&store_only.store, &mine);
  EXPECT_EQ(&store_only.log, &h.log);
  EXPECT_EQ(&store_only.http, &h.http);

  const PlatformParts all = h.parts({.store = &mine, .log = &my_log, .http = &my_http});
  EXPECT_EQ(&all.store, &mine);
  EXPECT_EQ(&all.log, &my_log);
  EXPECT_EQ(&all.http, &my_http);
  EXPECT_EQ(&all.random, &h.random);
  EXPECT_EQ(&all.audio, &h.audio);
  EXPECT_EQ(&all.ads, &h.ads);
}

TEST(HeadlessParts, TheProbeAnswersOnlineWithTheBuiltInMarkerFirst) {
  HeadlessParts h;
  const HttpResult r = h.parts().http.get(Config{}.probe.url, 80)->result();
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body.rfind(Config{}.probe.marker, 0), 0u) << r.body;
}

TEST(HeadlessParts, TheProbeAnswersWithTheBodyGiven) {
  HeadlessParts h("marker and the rest");
  const HttpResult r = h.parts().http.get("http://example.com/", 80)->result();
  EXPECT_EQ(r.body, "marker and the rest");
}

TEST(HeadlessParts, TheRandomSourceStartsFromSeedOne) {
  HeadlessParts h;
  ScriptedRandom seed_one(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(h.parts().random.range(0, 1000), seed_one.range(0, 1000));
}

}  // namespace
}  // namespace souk
