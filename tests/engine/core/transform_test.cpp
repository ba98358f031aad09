#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

#include <vector>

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

// The kept world placement must follow every change above it: moves, turns and scales of any ancestor,
// re-parenting either way, and reads in between must not freeze an old value.
TEST(TransformTest, KeptWorldPlacementFollowsChangesAnywhereAbove) {
  Runtime rt;
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b", a);
  SceneObject* c = SceneObject::Create("c", b);
  c->transform().SetLocalPosition({0, 0, 1});
  ExpectNear(c->transform().position(), {0, 0, 1});
  a->transform().SetPosition({10, 0, 0});
  ExpectNear(c->transform().position(), {10, 0, 1});
  b->transform().SetLocalEulerAngles({0, 90, 0});
  ExpectNear(c->transform().position(), {11, 0, 0});
  // Two changes with no read between, then a read of the middle before the leaf.
  a->transform().SetLocalScale({2, 2, 2});
  a->transform().SetPosition({0, 5, 0});
  ExpectNear(b->transform().position(), {0, 5, 0});
  ExpectNear(c->transform().position(), {2, 5, 0});
  ExpectNear(c->transform().lossyScale(), {2, 2, 2});
  SceneObject* other = SceneObject::Create("other");
  other->transform().SetPosition({0, 0, -3});
  b->transform().SetParent(&other->transform(), false);
  ExpectNear(c->transform().position(), {1, 0, -3});
  other->transform().SetEulerAngles({0, 180, 0});
  ExpectNear(c->transform().position(), {-1, 0, -3});
  ExpectNear(c->transform().TransformPoint({0, 0, 1}), {-2, 0, -3});
}

class CountingWatcher : public TransformWatcher {
 public:
  void OnTransformChange(Change change) override { told.push_back(change); }
  std::vector<Change> told;
};

TEST(TransformTest, WatchersHearOfChangesAboveOnceUntilTheyRead) {
  using Change = TransformWatcher::Change;
  Runtime rt;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* leaf = SceneObject::Create("leaf", SceneObject::Create("mid", root));
  CountingWatcher w;
  leaf->transform().Watch(w);
  const std::uint64_t stamp = leaf->transform().changeStamp();
  root->transform().SetPosition({1, 0, 0});
  root->transform().SetPosition({2, 0, 0});
  EXPECT_EQ(w.told, (std::vector<Change>{Change::Moved}));
  // Reading makes it current: the next change tells again, and the stamp shows both.
  EXPECT_NE(leaf->transform().changeStamp(), stamp);
  root->transform().SetPosition({3, 0, 0});
  EXPECT_EQ(w.told.size(), 2u);
  // Re-parenting and layers tell even a watcher that has not read since.
  SceneObject* other = SceneObject::Create("other");
  leaf->transform().parent()->SetParent(&other->transform());
  leaf->SetLayer(5);
  EXPECT_EQ(w.told, (std::vector<Change>{Change::Moved, Change::Moved, Change::Reparented, Change::Layer}));
  leaf->transform().Unwatch(w);
  leaf->transform().position();
  other->transform().SetPosition({0, 1, 0});
  EXPECT_EQ(w.told.size(), 4u);
  // A transform that ends first lets its watchers go.
  CountingWatcher late;
  other->transform().Watch(late);
  SceneObject::DestroyImmediate(other);
  EXPECT_EQ(late.watched(), nullptr);
}

TEST(TransformTest, WritingWhatIsThereAlreadyTellsNoWatcherAndKeepsTheSubtreeCurrent) {
  using Change = TransformWatcher::Change;
  Runtime rt;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* leaf = SceneObject::Create("leaf", root);
  root->transform().SetLocalPosition({1, 2, 3});
  root->transform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
  root->transform().SetLocalScale({2, 2, 2});
  CountingWatcher w;
  leaf->transform().Watch(w);
  const std::uint64_t stamp = leaf->transform().changeStamp();
  // Every frame a pose writes some parts where they already are: none of it is a move.
  for (int i = 0; i < 3; ++i) {
    root->transform().SetLocalPosition({1, 2, 3});
    root->transform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
    root->transform().SetLocalScale({2, 2, 2});
    // Not normalised as given, but stored normalised: the same rotation.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    root->transform().SetLocalRotation({q.x * 3, q.y * 3, q.z * 3, q.w * 3});
  }
  EXPECT_TRUE(w.told.empty());
  EXPECT_EQ(leaf->transform().changeStamp(), stamp);
  // Any other value is a move, the sign of a zero too.
  struct Write {
    const char* what;
    void (*apply)(Transform&);
  };
  const Write writes[] = {
      {"position",
       [](Transform& t) {
         t.SetLocalPosition({1, 2, 3.0001f});
       }},
      {"rotation", [](Transform& t) { t.SetLocalRotation(Quaternion::Euler(10, 20, 31)); }},
      {"scale",
       [](Transform& t) {
         t.SetLocalScale({2, 2, 2.5f});
       }},
      {"negative zero",
       [](Transform& t) {
         t.SetLocalPosition({-0.0f, 0, 0});
       }},
      {"zero",
       [](Transform& t) {
         t.SetLocalPosition({0, 0, 0});
       }},
  };
  for (const Write& write : writes) {
    const std::size_t before = w.told.size();
    write.apply(root->transform());
    EXPECT_EQ(w.told.size(), before + 1) << write.what;
    EXPECT_EQ(w.told.back(), Change::Moved) << write.what;
    EXPECT_NE(leaf->transform().changeStamp(), stamp) << write.what;
  }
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
