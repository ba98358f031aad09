/*
 * Checks the rich-text colour tag that KodoLogger puts around a message, and the form and
 * uniqueness of the ids made by Identificator.
 */
#include "kodo/core/kodo_logger.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/store/log_capture.h"
#include "kodo/core/identificator.h"

namespace {

using engine::Color;
using KodoExtension::KodoLogger;

TEST(KodoLoggerTest, WritesTheColourAsUpperCaseRGBWithoutAlpha) {
  struct Case {
    Color color;
    const char* hex;
  };
  // Each channel is clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 80, 0.1
  // gives 25.5 and so 1A, while -1 becomes 00 and 2 becomes FF.
  const Case cases[] = {
      {Color::Green(), "00FF00"},
      {Color::Magenta(), "FF00FF"},
      {Color::Yellow(), "FFEB04"},                // (1, 235/255, 4/255)
      {Color(0.5f, 0.0f, 1.0f, 0.0f), "8000FF"},  // alpha ignored
      {Color(-1.0f, 2.0f, 0.1f), "00FF1A"},       // out of range clamps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    testing_support::LogCapture log;
    KodoLogger::Log("[Ad Manager] ready", c.color);
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info, {std::string("<color=#") + c.hex + ">[Ad Manager] ready</color>"}));
  }
}

TEST(IdentificatorTest, ResetIdGivesFreshLowerCaseHex) {
  std::set<std::string> seen;
  KodoExtension::Identificator id;
  for (int i = 0; i < 50; ++i) {
    id.ResetID();
    ASSERT_EQ(id.UniqueID.size(), 32u);
    EXPECT_EQ(id.UniqueID.find_first_not_of("0123456789abcdef"), std::string::npos) << id.UniqueID;
    seen.insert(id.UniqueID);
  }
  // The set drops duplicates, so a size of 50 means that no id came up twice.
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
