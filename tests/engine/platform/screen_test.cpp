// The screen's density as the platform reports it.
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ScreenDensity, AReportedDensityIsTakenAndNothingOrNonsenseIsTheBaseline) {
  const struct {
    float reported, density;
  } cases[] = {
      {0, 160},  // SDL could not tell
      {-1, 160},
      {std::numeric_limits<float>::quiet_NaN(), 160},
      {std::numeric_limits<float>::infinity(), 160},  // a display without a physical size
      {20, 160},
      {96, 96},
      {160, 160},
      {320, 320},
      {480, 480},
      {1e6f, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    EXPECT_FLOAT_EQ(engine::Screen::DensityFromReport(c.reported), c.density);
  }
  engine::Screen::Reset();
  EXPECT_FLOAT_EQ(engine::Screen::dpi(), engine::Screen::kBaselineDpi) << "before anything is reported";
}

}  // namespace
