/*
 * Particle blending and sun shadows are checked by rendering the same small scene under two
 * settings and comparing pixels. Each pass builds its scene in a Runtime of its own and drives
 * that runtime's renderer directly, so neither objects nor counters leak into the other pass.
 * Particles also need a simulation step before the frame is drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_fixture.h"

using namespace engine;
using render_test::ExpectColor;
using render_test::Rgba;

namespace {

class EffectsTest : public render_test::RenderFixture {};

TEST_F(EffectsTest, ParticlesDrawAsCameraFacingDotsBlendedOrAdded) {
  for (const ParticleBlend blend : {ParticleBlend::Alpha, ParticleBlend::Additive}) {
    SCOPED_TRACE(blend == ParticleBlend::Alpha ? "alpha" : "additive");
    Runtime local;
    AddCamera({0, 0, 0}, {0, 0, 1});
    SceneObject* o = SceneObject::Create("Sparks");
    o->transform().SetPosition({0, 0, 5});
    auto* ps = o->AddComponent<ParticleSystem>();
    // With steady emission off, the 20 particles counted below come from the burst alone.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 20, 1, 0.01f}};
    // No speed and no shape radius keep all the particles stacked on one point, so the centre
    // pixel is covered by every one of them.
    ps->startSpeed = {0, 0};
    ps->startSize = {1.5f, 1.5f};
    ps->startColor = ps->startColor2 = Color::Red();
    ps->shapeRadius = 0;
    ps->simulationSpace = ParticleSimulationSpace::World;
    o->AddComponent<ParticleSystemRenderer>()->blend = blend;
    // The burst is emitted by this step; the renderer only draws particles that already exist.
    local.Frame(1.0f / 60);
    ASSERT_GT(ps->particleCount(), 0);

    Renderer& r = Quiet(Renderer::Of(local));
    ASSERT_TRUE(r.RenderFrame(render_test::kWidth, render_test::kHeight));
    EXPECT_EQ(r.stats().particles, 20);
    CpuImage image;
    ASSERT_TRUE(r.ReadPixels(image));
    const Rgba centre = AtWorld(image, {0, 0, 5});
    const Color sky = RenderSettings::skyHorizonColor();
    if (blend == ParticleBlend::Alpha) {
      ExpectColor(centre, {255, 0, 0, 255}, 4);
    } else {
      // Adding red leaves the sky's green and blue as they were, while the red channel saturates
      // at 255.
      ExpectColor(centre, {255, static_cast<int>(sky.g * 255), static_cast<int>(sky.b * 255), 255}, 4);
    }
    // A metre off the dots' edge the sky is untouched.
    ExpectColor(
        AtWorld(image, {2, 0, 5}),
        {static_cast<int>(sky.r * 255), static_cast<int>(sky.g * 255), static_cast<int>(sky.b * 255), 255},
        12);
  }
}

TEST_F(EffectsTest, SunShadowDarkensTheGroundUnderACaster) {
  WriteAsset("Materials/White", R"({"type": "Material"})");
  for (const bool shadows : {true, false}) {
    SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
    Runtime local;
    AddCamera({0, 8, -8}, {0, 0, 0});
    AddSun({0, -1, 0.001f}, 1, shadows);
    AddShape("Ground", MeshPrimitive::Box, {0, -0.5f, 0}, {20, 1, 20}, "Materials/White", true);
    AddShape("Roof", MeshPrimitive::Box, {0, 2, 0}, {2, 0.5f, 2}, "Materials/White");
    Renderer& r = Quiet(Renderer::Of(local));
    ASSERT_TRUE(r.RenderFrame(render_test::kWidth, render_test::kHeight));
    CpuImage image;
    ASSERT_TRUE(r.ReadPixels(image));
    // The roof is 2 wide and hangs over this point, yet the camera sees it: the sight line drops
    // below the roof's underside at z = -1.75, in front of its edge at -1.
    const int under = Brightness(AtWorld(image, {0, 0, 0}));
    const int open = Brightness(AtWorld(image, {4, 0, 2}));
    if (shadows) {
      // Brightness sums three channels, so 150 is an average drop of 50 in each.
      EXPECT_LT(under, open - 150);
      EXPECT_GT(r.stats().shadowDrawCalls, 0);
    } else {
      // Without shadows two points on the same flat, evenly lit face must match exactly.
      EXPECT_EQ(under, open);
      EXPECT_EQ(r.stats().shadowDrawCalls, 0);
    }
  }
}

}  // namespace
