/*
 * Exercises the list helpers on small vectors: picking, popping, clamped access, shuffling,
 * cloning, swapping, appending and converting to other containers. Tests that draw many values
 * seed engine::Random first, then assert properties such as coverage, permutation or distinctness,
 * not an exact sequence. Empty and out-of-range input is expected to give a default value or a
 * logged error while the list stays as it was.
 */
#include "kodo/collections/list_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/random.h"
#include "log_capture.h"

namespace {

using KodoExtension::ListExtension;
using Ints = std::vector<int>;

// Takes both lists by value so that sorting leaves the caller's lists alone. Equal means the same
// elements with the same number of duplicates.
bool IsPermutationOf(Ints a, Ints b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

TEST(ListExtension, EmptyListsGiveDefaults) {
  // Pointer elements make the default value visible as nullptr. RandomIndex answers 0 here
  // although no index 0 exists, whereas LastIndex answers -1, so a caller has to check for an
  // empty list before using a random index.
  std::vector<int*> empty;
  EXPECT_EQ(ListExtension::RandomElement(empty), nullptr);
  EXPECT_EQ(ListExtension::RandomIndex(empty), 0);
  EXPECT_EQ(ListExtension::PopRandomElement(empty), nullptr);
  EXPECT_EQ(ListExtension::GetElementClamp(empty, 3), nullptr);
  EXPECT_EQ(ListExtension::FirstElement(empty), nullptr);
  EXPECT_EQ(ListExtension::LastElement(empty), nullptr);
  EXPECT_EQ(ListExtension::PopFirstElement(empty), nullptr);
  EXPECT_EQ(ListExtension::PopLastElement(empty), nullptr);
  EXPECT_EQ(ListExtension::LastIndex(empty), -1);
  EXPECT_TRUE(ListExtension::Mix(empty).empty());
  EXPECT_TRUE(ListExtension::RandomElements(empty, 3, true).empty());
  EXPECT_TRUE(ListExtension::RandomElements(empty, 3, false).empty());
  EXPECT_EQ(ListExtension::RandomElement(std::vector<std::string>{}), "");
}

TEST(ListExtension, PopRandomElementRemovesOneAndKeepsTheOrderOfTheRest) {
  Ints one{7};
  EXPECT_EQ(ListExtension::PopRandomElement(one), 7);
  EXPECT_TRUE(one.empty());

  engine::Random::InitState(3);
  std::set<int> popped;
  for (int round = 0; round < 40; ++round) {
    Ints list{1, 2, 3, 4, 5};
    const int element = ListExtension::PopRandomElement(list);
    popped.insert(element);
    ASSERT_EQ(list.size(), 4u);
    // The rest must close up in place. Filling the gap with the last element would turn a pop of 2
    // into 1, 5, 3, 4 and fail here.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    // The source values are distinct, so a count of 0 proves that the returned element is the one
    // that was removed.
    EXPECT_EQ(std::count(list.begin(), list.end(), element), 0);
  }
  EXPECT_EQ(popped, (std::set<int>{1, 2, 3, 4, 5})) << "every position can be drawn";
}

TEST(ListExtension, RandomIndexCoversTheWholeListOnly) {
  engine::Random::InitState(11);
  // The values are equal because only the drawn positions matter. Comparing the whole set below
  // also rules out -1 and 4.
  const Ints list{0, 0, 0, 0};
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(ListExtension::RandomIndex(list));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(ListExtension, GetElementClampClampsIntoTheList) {
  const Ints list{10, 20, 30};
  // With three elements the valid range is 0 to 2, so -3 reads index 0 and gives 10, and 99 reads
  // index 2 and gives 30.
  const struct {
    int index;
    int expected;
  } cases[] = {{-3, 10}, {0, 10}, {1, 20}, {2, 30}, {3, 30}, {99, 30}};
  for (const auto& c : cases) EXPECT_EQ(ListExtension::GetElementClamp(list, c.index), c.expected) << c.index;
}

TEST(ListExtension, RandomElementsWithoutRepeatStopsAfterOnePass) {
  const Ints list{1, 2, 3};
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random::InitState(seed);
    const Ints five = ListExtension::RandomElements(list, 5, false);
    // Five are requested but the source has three, so the result is cut to one full pass.
    EXPECT_TRUE(IsPermutationOf(five, list));
    const Ints two = ListExtension::RandomElements(list, 2, false);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
  }
  EXPECT_TRUE(ListExtension::RandomElements(list, 0, false).empty());
  // A count of zero or less gives an empty list, even when repeats are allowed.
  EXPECT_TRUE(ListExtension::RandomElements(list, -2, true).empty());
}

TEST(ListExtension, RandomElementsWithRepeatUsesEveryElementOncePerPass) {
  const Ints list{1, 2, 3};
  std::set<Ints> tails;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random::InitState(seed);
    const Ints picks = ListExtension::RandomElements(list, 5, true);
    ASSERT_EQ(picks.size(), 5u);
    // Five picks from three elements are one full pass plus two from a second pass. Those two must
    // differ, because an element returns only after the pass is used up.
    EXPECT_TRUE(IsPermutationOf(Ints(picks.begin(), picks.begin() + 3), list));
    EXPECT_NE(picks[3], picks[4]);
    tails.insert(Ints(picks.begin() + 3, picks.end()));
  }
  EXPECT_GT(tails.size(), 1u) << "the second pass is drawn anew";
}

TEST(ListExtension, MixShufflesACopyUniformly) {
  engine::Random::InitState(5);
  const Ints list{0, 1, 2};
  std::map<Ints, int> orders;
  for (int i = 0; i < 600; ++i) {
    const Ints mixed = ListExtension::Mix(list);
    ASSERT_TRUE(IsPermutationOf(mixed, list));
    ++orders[mixed];
  }
  EXPECT_EQ(list, (Ints{0, 1, 2}));
  ASSERT_EQ(orders.size(), 6u);
  // 600 shuffles over 6 possible orders give 100 expected for each. The standard deviation is
  // about 9, so 35 leaves wide room and still catches a biased shuffle.
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 100, 35);
}

TEST(ListExtension, FirstLastAndPops) {
  Ints list{1, 2, 3, 4};
  EXPECT_EQ(ListExtension::FirstElement(list), 1);
  EXPECT_EQ(ListExtension::LastElement(list), 4);
  EXPECT_EQ(ListExtension::LastIndex(list), 3);
  EXPECT_EQ(ListExtension::PopFirstElement(list), 1);
  EXPECT_EQ(ListExtension::PopLastElement(list), 4);
  EXPECT_EQ(list, (Ints{2, 3}));
}

TEST(ListExtension, CloneSharesElementsButNotTheList) {
  int a = 1, b = 2;
  std::vector<int*> list{&a, &b};
  std::vector<int*> copy = ListExtension::Clone(list);
  copy.pop_back();
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(copy[0], &a);
}

TEST(ListExtension, SwapExchangesValidIndexesAndLogsBadOnes) {
  Ints list{1, 2, 3};
  ListExtension::Swap(list, 0, 2);
  EXPECT_EQ(list, (Ints{3, 2, 1}));
  kodotest::ErrorCapture log;
  // Index 3 equals the size and is the first one past the end. Both bad calls must leave the list
  // unchanged and log one error each.
  ListExtension::Swap(list, 1, 3);
  ListExtension::Swap(list, -1, 0);
  EXPECT_EQ(list, (Ints{3, 2, 1}));
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("3 is outside a list of 3"), std::string::npos) << log.errors[0];
}

TEST(ListExtension, AddAppendsInOrderEvenToItself) {
  Ints list{1, 2};
  ListExtension::Add(list, Ints{3, 4});
  EXPECT_EQ(list, (Ints{1, 2, 3, 4}));
  // Appending a list to itself must add just the four elements present at the start. A loop that
  // rechecks the growing size would not end, and iterators into the list can be invalidated when
  // it reallocates.
  ListExtension::Add(list, list);
  EXPECT_EQ(list, (Ints{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(ListExtension, ConvertsBetweenListsQueuesAndDictionaries) {
  const std::deque<int> queue = ListExtension::ToQueue(Ints{3, 1, 2});
  EXPECT_EQ(queue.front(), 3);
  EXPECT_EQ(ListExtension::ValueList(queue), (Ints{3, 1, 2}));
  EXPECT_EQ(queue.size(), 3u);

  const std::map<std::string, int> ordered{{"b", 2}, {"a", 1}, {"c", 3}};
  EXPECT_EQ(ListExtension::ValueList(ordered), (Ints{1, 2, 3})) << "key order for std::map";
  EXPECT_EQ(ListExtension::KeyHashset(ordered), (std::unordered_set<std::string>{"a", "b", "c"}));

  const std::unordered_map<int, int> hashed{{1, 10}, {2, 20}, {3, 30}};
  const Ints values = ListExtension::ValueList(hashed);
  // The order of an unordered_map is unspecified, so the expected values come from walking the
  // same unmodified map.
  Ints expected;
  for (const auto& entry : hashed) expected.push_back(entry.second);
  EXPECT_EQ(values, expected) << "the map's own iteration order";
}

}  // namespace
