/*
 * Checks the conversion of free-form event names to lower-case names with underscores, using a
 * table of inputs and expected results.
 */
#include "api/analytics/firebase_analitics_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using API::LogEvent::FirebaseAnaliticsExtension;

// Runs at the ends are replaced, not trimmed, so "***" becomes "_" while an empty name stays
// empty.
TEST(FirebaseAnaliticsExtensionTest, RunsOfNonAlphanumericsBecomeOneUnderscoreThenLowerCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Use Shop-Item", "use_shop_item"},
      {"use_shop_item", "use_shop_item"},
      {"Show  -- _Ads", "show_ads"},  // mixed run, underscores included
      {"  lead and trail!!", "_lead_and_trail_"},
      {"Stage3 Clear", "stage3_clear"},
      {"día", "d_a"},  // both bytes of a non-ASCII letter form one run
      {"A.B/C", "a_b_c"},
      {"", ""},
      {"***", "_"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FirebaseAnaliticsExtension::ToFireBaseEvent(in), out) << in;
}

}  // namespace
