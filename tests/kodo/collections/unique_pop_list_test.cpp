/*
 * Checks a random popper that hands out each source element once per pass and then starts over,
 * leaving the source itself whole.
 */
#include "kodo/collections/unique_pop_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

using KodoExtension::UniquePopList;
using Names = std::vector<std::string>;

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UniquePopList, EveryElementOncePerPass) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    UniquePopList<std::string> list;
    list.SetSource({"a", "b", "c"});
    for (int pass = 0; pass < 3; ++pass) {
      Names popped;
      for (int i = 0; i < 3; ++i) popped.push_back(list.Pop());
      EXPECT_EQ(Sorted(popped), (Names{"a", "b", "c"})) << "seed " << seed << " pass " << pass;
    }
    EXPECT_EQ(list.source().size(), 3u);
  }
}

TEST(UniquePopList, SetSourceStartsAFreshPass) {
  UniquePopList<std::string> list;
  EXPECT_EQ(list.Pop(), "") << "an empty source gives the default";
  list.SetSource({"a", "b", "c"});
  (void)list.Pop();
  // One of three elements is already popped, so the two left over must be discarded. The working
  // copy stays empty until the next Pop refills it from the new source.
  list.SetSource({"x", "y"});
  EXPECT_TRUE(list.clone().empty());
  EXPECT_EQ(Sorted({list.Pop(), list.Pop()}), (Names{"x", "y"}));
}

}  // namespace
