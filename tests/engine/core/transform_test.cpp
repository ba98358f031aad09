#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldPlacementThroughParents) {
  Runtime rt;
  SceneObject* p = SceneObject::Create("p");
  SceneObject* c = SceneObject::Create("c", p);
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetEulerAngles({0, 90, 0});
  p->transform().SetLocalScale({2, 2, 2});
  c->transform().SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
  ExpectNear(c->transform().position(), {12, 0, 0});
  ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  c->transform().SetPosition({10, 5, 0});
  ExpectNear(c->transform().localPosition(), {0, 2.5f, 0});
}

TEST(TransformTest, ReparentKeepsOrResetsWorldPlacement) {
  Runtime rt;
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  a->transform().SetPosition({1, 2, 3});
  b->transform().SetPosition({5, 0, 0});
  b->transform().SetEulerAngles({0, 45, 0});
  a->transform().SetParent(&b->transform(), true);
  ExpectNear(a->transform().position(), {1, 2, 3});
  a->transform().SetParent(nullptr, true);
  a->transform().SetLocalPosition({1, 0, 0});
  a->transform().SetParent(&b->transform(), false);
  ExpectNear(a->transform().localPosition(), {1, 0, 0});
  EXPECT_EQ(b->transform().childCount(), 1);
  EXPECT_EQ(b->transform().Find("a"), &a->transform());
  // A parent cannot go under its own child.
  b->transform().SetParent(&a->transform());
  EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST(TransformTest, EulerRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {300, 120, 5}};
  for (Vector3 e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
  ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::Forward(), {0, 1, 0});
}

}  // namespace
