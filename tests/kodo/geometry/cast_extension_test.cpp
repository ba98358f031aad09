/*
 * Checks ray and sphere casts whose start offset and direction are given in the local frame of a
 * transform. The eye is turned by 180 degrees, so local and world axes differ and a cast that
 * mixed them up would miss. The casts run against one solid box with a trigger in front of it,
 * first with plain arguments and then with a config read from JSON.
 */
#include "kodo/geometry/cast_extension.h"

#include <nlohmann/json.hpp>

#include "engine/assets/field_codec.h"
#include "engine/physics/box_collider.h"
#include "geometry_fixture.h"

namespace geometry_test {
namespace {

using engine::Vector3;
using KodoExtension::CastExtension;

// An eye at (0, 0, 10) turned to face -Z, a box on layer 4 centred at (2, 1, 4) and a trigger in front
// of it at (2, 1, 7).
class CastExtensionTest : public GeometryFixture {
 protected:
  CastExtensionTest() {
    eye = Place("eye", {0, 0, 10});
    eye->SetEulerAngles({0, 180, 0});
    box = AddBox("box", {2, 1, 4}, 4, false);
    AddBox("trigger", {2, 1, 7}, 4, true);
  }
  // The size is fixed at 2 on each side, so the solid box spans z 3 to 5 and the trigger z 6 to 8,
  // right in the path of the casts.
  engine::BoxCollider* AddBox(const char* name, Vector3 at, int layer, bool trigger) {
    engine::Transform* t = Place(name, at);
    t->sceneObject().SetLayer(layer);
    auto* c = t->sceneObject().AddComponent<engine::BoxCollider>();
    c->size = {2, 2, 2};
    c->isTrigger = trigger;
    return c;
  }
  engine::Transform* eye;
  engine::BoxCollider* box;
};

// Local x of -2 becomes +2 in the world, and 0.5 forward takes z from 10 to 9.5.
TEST_F(CastExtensionTest, StartPointFollowsTheLocalAxes) {
  // Turned 180 degrees: right is -X, forward is -Z.
  ExpectNear(CastExtension::GetStartPoint(*eye, {-2, 1, 0.5f}), {2, 1, 9.5f});
}

TEST_F(CastExtensionTest, CastsFromTheLocalFrameHitTheBoxOnTheirMask) {
  // The second mask leaves out layer 4, so the same ray that hits with the first must miss with
  // it.
  const engine::LayerMask onBox = engine::LayerMask::Of({4}), elsewhere = engine::LayerMask::Of({0, 3});
  // From (2, 1, 10) along the eye's forward (-Z): the box's near face is at z 5, 5 m away.
  const Vector3 offset{-2, 1, 0}, ahead = Vector3::Forward();
  struct Case {
    const char* what;
    Vector3 direction;
    float radius;  // 0: a ray
    float distance;
    engine::LayerMask layer;
    bool hit;
  };
  // The ray needs 5 m to reach the box, so 4.9 falls short. A sphere of radius 0.5 touches after
  // its centre has moved 4.5 m, so 4.4 falls short.
  for (const Case& c :
       {Case{"ray ahead", ahead, 0, 20, onBox, true}, Case{"ray too short", ahead, 0, 4.9f, onBox, false},
        Case{"ray off the mask", ahead, 0, 20, elsewhere, false},
        Case{"ray behind, in world +Z", Vector3::Back(), 0, 20, onBox, false},
        Case{"sphere ahead", ahead, 0.5f, 20, onBox, true},
        Case{"sphere short of the box by its radius", ahead, 0.5f, 4.4f, onBox, false}}) {
    SCOPED_TRACE(c.what);
    const KodoExtension::CastResultData r =
        c.radius > 0 ? CastExtension::SphereCast(*eye, c.direction, offset, c.radius, c.distance, c.layer)
                     : CastExtension::RayCast(*eye, c.direction, offset, c.distance, c.layer);
    ASSERT_EQ(r.IsHit, c.hit);
    // A miss has no hit data to compare.
    if (!c.hit) continue;
    EXPECT_EQ(r.Hit.collider, box) << "the trigger in front is ignored";
    // For a sphere this is the way its centre travels, hence 5 less the radius. Stopping at the
    // trigger would give about 2 less the radius.
    EXPECT_NEAR(r.Hit.distance, 5 - c.radius, 1e-2f);
    ExpectNear(r.Hit.normal, {0, 0, 1}, 1e-3f);
  }
}

TEST_F(CastExtensionTest, AuthoredConfigsCastTheSameWay) {
  engine::LoadContext ctx;
  KodoExtension::SphereCastConfig config;
  // The same cast as the row for the sphere ahead, so the same 4.5 m is expected.
  ASSERT_TRUE(engine::FieldCodec<KodoExtension::SphereCastConfig>::Read(
      nlohmann::json::parse(R"({"Layer": [4], "Distance": 20, "StartOffset": [-2, 1, 0],
                                "Direction": [0, 0, 1], "Radius": 0.5})"),
      config, ctx))
      << ctx.error;
  // Not given in the JSON, so the default has to survive the read.
  EXPECT_EQ(config.GizmosColor, engine::Color::White());
  // Held by reference: a result that a later cast could overwrite would show it here.
  const KodoExtension::CastResultData& sphere = CastExtension::SphereCast(*eye, config);
  ASSERT_TRUE(sphere.IsHit);
  EXPECT_NEAR(sphere.Hit.distance, 4.5f, 1e-2f);

  // Copies only the CastConfig part: layer, distance, offset and direction carry over and the
  // radius is dropped.
  KodoExtension::CastConfig ray = config;
  // Shorter than the 5 m to the box, so this cast misses and its result differs from the one held
  // above.
  ray.Distance = 4;
  EXPECT_FALSE(CastExtension::RayCast(*eye, ray).IsHit);
  EXPECT_TRUE(sphere.IsHit) << "a later cast leaves an earlier result as it was";
  EXPECT_NEAR(sphere.Hit.distance, 4.5f, 1e-2f);
}

}  // namespace
}  // namespace geometry_test
