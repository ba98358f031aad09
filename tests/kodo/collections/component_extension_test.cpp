/*
 * These tests check list helpers for components: comparing, adding, removing and popping by
 * identity, choosing by distance, and converting to transforms. Markers are placed at known
 * positions in a live runtime, and the results are compared by pointer. Order matters in most of
 * them, since ties, duplicates and conversions are resolved by position in the list.
 */
#include "kodo/collections/component_extension.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "log_capture.h"

namespace {

using engine::Vector3;
using KodoExtension::ComponentExtension;

// An empty component, so that two markers differ only in identity and position.
class Marker : public engine::Component {};

class ComponentExtensionTest : public ::testing::Test {
 protected:
  Marker* Make(Vector3 position) {
    auto* object = engine::SceneObject::Create("marker");
    object->transform().SetPosition(position);
    return object->AddComponent<Marker>();
  }

  engine::Runtime rt_;
};

TEST_F(ComponentExtensionTest, ComparesByObjectIdentity) {
  Marker* a = Make({});
  Marker* b = Make({});
  EXPECT_TRUE(ComponentExtension::SameID(a, a));
  EXPECT_FALSE(ComponentExtension::SameID(a, b));
  EXPECT_FALSE(ComponentExtension::SameID(a, nullptr));
  EXPECT_FALSE(ComponentExtension::SameID(a, &a->transform())) << "same scene object, other component";

  // The list already holds a, so adding it again must change nothing, while b is appended.
  std::vector<Marker*> list{a};
  ComponentExtension::AddUniqueComponent(list, a);
  ComponentExtension::AddUniqueComponent(list, b);
  EXPECT_EQ(list, (std::vector<Marker*>{a, b}));
  EXPECT_TRUE(ComponentExtension::ContainComponent(list, b));
  EXPECT_EQ(ComponentExtension::FindComponent(list, b), b);
  EXPECT_EQ(ComponentExtension::FindComponent(std::vector<Marker*>{a}, b), nullptr);
}

TEST_F(ComponentExtensionTest, RemoveComponentRemovesEveryDuplicate) {
  Marker* a = Make({});
  Marker* b = Make({});
  // Duplicates both apart and side by side, so a removal that skips the element after a match
  // would be caught.
  std::vector<Marker*> list{a, b, a, a};
  ComponentExtension::RemoveComponent(list, a);
  EXPECT_EQ(list, (std::vector<Marker*>{b}));

  list = {b, a, b};
  // The second form takes an instance id in place of the component; here the matches sit at both
  // ends.
  ComponentExtension::RemoveComponent(list, b->GetInstanceID());
  EXPECT_EQ(list, (std::vector<Marker*>{a}));
}

TEST_F(ComponentExtensionTest, PopComponentTakesTheFirstMatchOnly) {
  Marker* a = Make({});
  Marker* b = Make({});
  std::vector<Marker*> list{b, a, b};
  EXPECT_EQ(ComponentExtension::PopComponent(list, b), b);
  // The later b stays, and the remaining order is kept.
  EXPECT_EQ(list, (std::vector<Marker*>{a, b}));

  kodotest::ErrorCapture log;
  // Popping something absent returns null, leaves the list as it was and logs one error.
  std::vector<Marker*> without{a};
  EXPECT_EQ(ComponentExtension::PopComponent(without, b), nullptr);
  EXPECT_EQ(without.size(), 1u);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(ComponentExtensionTest, NearestAndFurthestPreferTheEarliestOnATie) {
  Marker* left = Make({-2, 0, 0});
  Marker* right = Make({2, 0, 0});
  Marker* far = Make({0, 0, 10});
  Marker* near = Make({0, 1, 0});
  // Equal distances go to whichever marker comes first. From {0, 0, 9}, far is 1 away, near about
  // 9.06, and left and right both about 9.22, so left is the furthest. An empty list gives null,
  // and null entries are skipped.
  const struct {
    std::vector<Marker*> list;
    Vector3 position;
    Marker* nearest;
    Marker* furthest;
  } cases[] = {
      {{left, right}, {0, 0, 0}, left, left},
      {{right, left}, {0, 0, 0}, right, right},
      {{far, left, near, right}, {0, 0, 0}, near, far},
      {{far, left, near, right}, {0, 0, 9}, far, left},
      {{right}, {5, 5, 5}, right, right},
      {{}, {0, 0, 0}, nullptr, nullptr},
      {{nullptr, right}, {0, 0, 0}, right, right},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(ComponentExtension::GetNearest(c.list, c.position), c.nearest) << "case " << i;
    EXPECT_EQ(ComponentExtension::GetFurthest(c.list, c.position), c.furthest) << "case " << i;
  }
}

// The first marker becomes the best without a call, so three markers give two calls. The values
// passed are squared distances: c at x = 3 arrives as 9. Accepting a tie lets b replace a, and c
// then loses with 9 against 1.
TEST_F(ComponentExtensionTest, BestByDistancePassesCandidateThenBest) {
  Marker* a = Make({1, 0, 0});
  Marker* b = Make({-1, 0, 0});
  Marker* c = Make({3, 0, 0});
  std::vector<std::pair<float, float>> seen;
  Marker* best = ComponentExtension::GetBestByDistance(std::vector<Marker*>{a, b, c}, Vector3{},
                                                       [&](float candidate, float current) {
                                                         seen.emplace_back(candidate, current);
                                                         return candidate <= current;  // the last of a tie
                                                       });
  EXPECT_EQ(best, b);
  EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{1.0f, 1.0f}, {9.0f, 1.0f}}));
}

TEST_F(ComponentExtensionTest, ToTransformsKeepsTheOrder) {
  Marker* a = Make({1, 2, 3});
  Marker* b = Make({4, 5, 6});
  const std::vector<engine::Transform*> transforms =
      ComponentExtension::ToTransforms(std::vector<Marker*>{b, a});
  // Fatal, because the next lines index into the result.
  ASSERT_EQ(transforms.size(), 2u);
  EXPECT_EQ(transforms[0], &b->transform());
  EXPECT_EQ(transforms[1]->position(), (Vector3{1, 2, 3}));
}

}  // namespace
