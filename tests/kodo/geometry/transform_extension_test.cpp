/*
 * Runs the transform helpers on small scenes: setters for one coordinate or angle, distance
 * filters, nearest and furthest picks, list conversions, searches down the hierarchy and a level
 * look-at. Results that are lists are compared whole, so their order is part of what is promised.
 * The search tests share one tree, built in the fixture's constructor, whose names and tags are
 * chosen so that a different walking order would give a different answer.
 */
#include "kodo/geometry/transform_extension.h"

#include <string>
#include <vector>

#include "geometry_fixture.h"

namespace geometry_test {
namespace {

using engine::Transform;
using engine::Vector3;
using KodoExtension::TransformExtension;

using TransformExtensionTest = GeometryFixture;

TEST_F(TransformExtensionTest, SingleCoordinateSettersLeaveTheOthers) {
  Transform* parent = Place("parent", {10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  // Placed by world position: under a parent at x 10 with scale 2, (11, 2, 3) becomes local (0.5,
  // 1, 1.5). World and local values differ on each axis, so a setter that wrote to the wrong space
  // would show.
  Transform* t = Place("t", {11, 2, 3}, parent);
  t->SetLocalScale({1, 2, 3});
  struct Case {
    const char* what;
    // Plain function pointers are enough: the setters are static and the readers below capture
    // nothing.
    void (*set)(Transform&, float);
    Vector3 (*read)(const Transform&);
    Vector3 expected;
  };
  // The order of the rows matters. After the three world rows the child is at (7, 7, 7), which is
  // local (-1.5, 3.5, 3.5), since (7 - 10) / 2 = -1.5 and 7 / 2 = 3.5. The local x row then
  // replaces only the -1.5, hence its expected (7, 3.5, 3.5).
  const Case cases[] = {
      {"world x",
       TransformExtension::SetPositionX,
       [](const Transform& x) { return x.position(); },
       {7, 2, 3}},
      {"world y",
       TransformExtension::SetPositionY,
       [](const Transform& x) { return x.position(); },
       {7, 7, 3}},
      {"world z",
       TransformExtension::SetPositionZ,
       [](const Transform& x) { return x.position(); },
       {7, 7, 7}},
      {"local x",
       TransformExtension::SetLocalPositionX,
       [](const Transform& x) { return x.localPosition(); },
       {7, 3.5f, 3.5f}},
      {"local y",
       TransformExtension::SetLocalPositionY,
       [](const Transform& x) { return x.localPosition(); },
       {7, 7, 3.5f}},
      {"local z",
       TransformExtension::SetLocalPositionZ,
       [](const Transform& x) { return x.localPosition(); },
       {7, 7, 7}},
      {"scale x",
       TransformExtension::SetLocalScaleX,
       [](const Transform& x) { return x.localScale(); },
       {7, 2, 3}},
      {"scale y",
       TransformExtension::SetLocalScaleY,
       [](const Transform& x) { return x.localScale(); },
       {7, 7, 3}},
      {"scale z",
       TransformExtension::SetLocalScaleZ,
       [](const Transform& x) { return x.localScale(); },
       {7, 7, 7}},
  };
  // Each case builds on the one before it: the world ones move the child under the scaled parent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(*t, 7);
    ExpectNear(c.read(*t), c.expected);
  }
}

TEST_F(TransformExtensionTest, EulerSettersKeepTheOtherTwoAngles) {
  Transform* parent = Place("parent", {});
  // The parent turns about the up axis only, so yaws simply add up while pitch and roll read the
  // same in world and local space.
  parent->SetEulerAngles({0, 90, 0});
  Transform* t = Place("t", {}, parent);
  t->SetLocalEulerAngles({10, 20, 30});
  TransformExtension::SetLocalEulerAngleY(*t, 45);
  ExpectNear(t->localEulerAngles(), {10, 45, 30}, 1e-2f);
  TransformExtension::SetLocalEulerAngleX(*t, 5);
  ExpectNear(t->localEulerAngles(), {5, 45, 30}, 1e-2f);
  TransformExtension::SetLocalEulerAngleZ(*t, 0);
  ExpectNear(t->localEulerAngles(), {5, 45, 0}, 1e-2f);

  // World yaw is 90 + 45 = 135 before this call. The setter has to read and write world angles:
  // putting 200 into the local yaw would give a world yaw of 290.
  TransformExtension::SetEulerAngleY(*t, 200);
  ExpectNear(t->eulerAngles(), {5, 200, 0}, 1e-2f);
  // World yaw 200 under a parent turned 90.
  ExpectNear(t->localEulerAngles(), {5, 110, 0}, 1e-2f);
  TransformExtension::SetEulerAngleX(*t, 20);
  TransformExtension::SetEulerAngleZ(*t, 15);
  ExpectNear(t->eulerAngles(), {20, 200, 15}, 1e-2f);
}

TEST_F(TransformExtensionTest, DistanceLimitsAreStrictExceptIsInRange) {
  Transform* at1 = Place("at1", {1, 0, 0});
  Transform* at2 = Place("at2", {0, 2, 0});
  Transform* at3 = Place("at3", {0, 0, 3});
  Transform* at4 = Place("at4", {0, -4, 0});
  // The distances from the origin are 4, 1, 3 and 2 with a null in between. The unsorted order
  // shows that the filters keep the order of the input and skip the null instead of reading it.
  const std::vector<Transform*> all{at4, at1, nullptr, at3, at2};

  EXPECT_EQ(TransformExtension::InRange(all, {}, 1, 3), (std::vector<Transform*>{at2}))
      << "both limits excluded: 1 and 3 are out";
  EXPECT_EQ(TransformExtension::InRange(all, {}, 0.5f, 3.5f), (std::vector<Transform*>{at1, at3, at2}));
  EXPECT_EQ(TransformExtension::OutRange(all, {}, 3), (std::vector<Transform*>{at4}));
  // With a limit of 0 each entry but the null passes, as all four lie farther away than 0.
  EXPECT_EQ(TransformExtension::OutRange(all, {}, 0), (std::vector<Transform*>{at4, at1, at3, at2}));

  EXPECT_TRUE(TransformExtension::IsInRange(*at3, {}, 3)) << "the limit is inside";
  EXPECT_FALSE(TransformExtension::IsInRange(*at3, {}, 2.99f));
}

TEST_F(TransformExtensionTest, NearestAndFurthest) {
  Transform* a = Place("A", {1, 0, 0});
  Transform* b = Place("B", {0, 0, 3});
  Transform* tieOfA = Place("A2", {-1, 0, 0});
  Transform* tieOfB = Place("B2", {0, 3, 0});
  struct Case {
    std::vector<Transform*> list;
    Transform* nearest;
    Transform* furthest;
  };
  // On equal distances the first in the list wins. In the third case the distances are 1, 1, 3, 3,
  // so tieOfA beats a and b beats tieOfB; with tieOfB in front, as in the fourth, it becomes the
  // furthest. An empty list gives null for both.
  for (const Case& c : {Case{{a, b}, a, b}, Case{{b, a}, a, b}, Case{{tieOfA, a, b, tieOfB}, tieOfA, b},
                        Case{{tieOfB, b, a}, a, tieOfB}, Case{{}, nullptr, nullptr}}) {
    EXPECT_EQ(TransformExtension::Nearest(c.list, {}), c.nearest);
    EXPECT_EQ(TransformExtension::Furthest(c.list, {}), c.furthest);
  }
}

TEST_F(TransformExtensionTest, ConversionsSkipDestroyedEntries) {
  Transform* a = Place("a", {1, 2, 3});
  Transform* gone = Place("gone", {9, 9, 9});
  Transform* b = Place("b", {4, 5, 6});
  // The references are taken while all three objects are alive, so that the destruction below
  // leaves stale entries in both lists. Once that has happened, gone must not be used as a raw
  // pointer any more.
  std::vector<engine::Ref<Transform>> refs{a, gone, nullptr, b};
  std::vector<engine::Ref<engine::SceneObject>> objects{&a->sceneObject(), &gone->sceneObject(),
                                                        &b->sceneObject()};
  engine::SceneObject::DestroyImmediate(&gone->sceneObject());

  // The stale reference and the null are both dropped, so the result may be shorter than the input
  // and its indices need not match.
  EXPECT_EQ(TransformExtension::ToVectors(refs), (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(TransformExtension::ToVectors(std::vector<Transform*>{b, nullptr, a}),
            (std::vector<Vector3>{{4, 5, 6}, {1, 2, 3}}));
  EXPECT_EQ(TransformExtension::ToTransforms(objects), (std::vector<Transform*>{a, b}));
  EXPECT_EQ(TransformExtension::ToTransforms(std::vector<engine::SceneObject*>{nullptr, &b->sceneObject()}),
            (std::vector<Transform*>{b}));

  // The component form is a view: it reads the list as it is when walked.
  std::vector<engine::Transform*> components{a};
  // The view has to refer to the vector itself. The push_back after it may move the elements to
  // new storage, and iterators taken here would then dangle. For the same reason the vector must
  // outlive the view.
  auto view = TransformExtension::ToTransforms(components);
  components.push_back(b);
  EXPECT_EQ(std::vector<Transform*>(view.begin(), view.end()), (std::vector<Transform*>{a, b}));
}

// root
// ├── A            tag "Enemy"
// │   ├── Target   tag "Enemy"
// │   └── A-Target-x
// └── Target
//     └── Deep     tag "Enemy"
class TransformSearch : public GeometryFixture {
 protected:
  TransformSearch() {
    // The root carries the searched name too, so a search that tested its own starting point would
    // return it. A is placed before the second Target, which fixes the sibling order the results
    // rely on.
    root = Place("Target", {});
    a = Place("A", {}, root);
    aTarget = Place("Target", {}, a);
    aContains = Place("A-Target-x", {}, a);
    target = Place("Target", {}, root);
    deep = Place("Deep", {}, target);
    // target stays untagged, so a tag search that starts from it has to go down to deep.
    for (Transform* t : {a, aTarget, deep}) t->sceneObject().SetTag("Enemy");
  }
  Transform *root, *a, *aTarget, *aContains, *target, *deep;
};

TEST_F(TransformSearch, SingleFindsAreBreadthFirstAndSkipTheRoot) {
  // A depth-first walk would enter A first and return aTarget.
  EXPECT_EQ(TransformExtension::FindObjectByName(*root, "Target"), target) << "depth 1 before depth 2";
  EXPECT_EQ(TransformExtension::FindObjectByNameContain(*root, "Targ"), target);
  // Both children of A contain the text; among siblings the earlier one is returned.
  EXPECT_EQ(TransformExtension::FindObjectByNameContain(*a, "Targ"), aTarget);
  EXPECT_EQ(TransformExtension::FindObjectWithTag(*root, "Enemy"), a);
  EXPECT_EQ(TransformExtension::FindObjectWithTag(*target, "Enemy"), deep);
  EXPECT_EQ(TransformExtension::FindObjectByName(*deep, "Deep"), nullptr)
      << "the transform itself is not searched";
  EXPECT_EQ(TransformExtension::FindObjectByName(*root, "Nobody"), nullptr);
}

TEST_F(TransformSearch, ListFindsAreDepthFirst) {
  // The walk visits A, aTarget, aContains, target, deep: a child's whole subtree comes before its
  // next sibling. The lists below follow that order.
  EXPECT_EQ(TransformExtension::FindObjectsByName(*root, "Target"),
            (std::vector<Transform*>{aTarget, target}));
  EXPECT_EQ(TransformExtension::FindObjectsByNameContain(*root, "Target"),
            (std::vector<Transform*>{aTarget, aContains, target}));
  // The order comes from the walk and not from the list of texts: \"x\" is given first but matches
  // only aContains, which still comes second. \"ee\" brings in deep.
  EXPECT_EQ(
      TransformExtension::FindObjectsByNameContain(*root, std::vector<std::string>{"x", "Target", "ee"}),
      (std::vector<Transform*>{aTarget, aContains, target, deep}))
      << "a name matching two texts is listed once";
  EXPECT_EQ(TransformExtension::FindTransformsWithTag(*root, "Enemy"),
            (std::vector<Transform*>{a, aTarget, deep}));
  EXPECT_EQ(
      TransformExtension::FindObjectsWithTag(*root, "Enemy"),
      (std::vector<engine::SceneObject*>{&a->sceneObject(), &aTarget->sceneObject(), &deep->sceneObject()}));
  // Direct children only: the three transforms one level further down are left out.
  EXPECT_EQ(TransformExtension::ChildsList(*root), (std::vector<Transform*>{a, target}));
  auto queue = TransformExtension::ChildsQueue(*a);
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue.front(), aTarget);
}

TEST_F(TransformExtensionTest, CharacterLookIgnoresHeight) {
  Transform* rider = Place("rider", {1, 5, 1});
  Transform* goal = Place("goal", {4, -20, 4});
  // The offset to the goal is (3, -25, 3). Dropping the height leaves (3, 0, 3), so the rider
  // stays upright and faces (1, 0, 1) normalised.
  TransformExtension::CharacterLook(*rider, *goal);
  ExpectNear(rider->forward(), Vector3{1, 0, 1}.Normalized());
  ExpectNear(rider->up(), Vector3::Up());
  // The overload for a point flattens too: (0, -5, -4) becomes straight back.
  TransformExtension::CharacterLook(*rider, Vector3{1, 0, -3});
  ExpectNear(rider->forward(), Vector3::Back());
}

}  // namespace
}  // namespace geometry_test
