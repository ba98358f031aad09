// A world's look: effect, sky, fog, ground material and scrolling, applied once per theme.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/store/memory_settings_store.h"
#include "game/install.h"
#include "game/theme/theme_manager.h"

namespace {

// Builds one scene for each test: a ground with a renderer and a scroller, a parent for effects,
// and a ThemeManager wired to them. The manager's fields are set before the first frame runs, so a
// test starts from a scene that is already connected.
class ThemeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::SceneObject* ground = engine::SceneObject::Create("Ground");
    renderer = ground->AddComponent<engine::MeshRenderer>();
    scroll = ground->AddComponent<KodoExtension::Animation::MaterialOffsetAnim>();
    // With autoPlay off, scrolling seen later comes from the theme and not from the scroller
    // starting by itself.
    scroll->autoPlay = false;
    effects = engine::SceneObject::Create("Effects");
    themes = engine::SceneObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    themes->groundRenderer = renderer;
    themes->effectParent = &effects->transform();
    themes->anim = scroll;
    rt.Frame(1.0f / 60);
  }
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }

  // The fog colour follows moveGround, so two themes with different flags also differ in fog. The
  // id completes the sky and ground paths: Neon City gives Materials/Ground Neon City.
  static void Make(ThemeConfigS& t, const char* id, bool moveGround, const char* effect) {
    t.ID = id;
    t.FogColor = moveGround ? engine::Color{0.9f, 0.6f, 0.4f, 1} : engine::Color{0.2f, 0.1f, 0.4f, 1};
    t.MoveGround = moveGround;
    t.EnvironmentEffectTemplate = engine::AssetRef<engine::SceneObject>(effect);
    t.SkyboxMaterial = engine::AssetRef<engine::Material>(std::string("Materials/Skybox ") + id);
    t.GroundMaterial = engine::AssetRef<engine::Material>(std::string("Materials/Ground ") + id);
  }

  // Declared ahead of the runtime, so it is destroyed after it.
  engine::MemorySettingsStore store;
  engine::Runtime rt;
  engine::MeshRenderer* renderer = nullptr;
  KodoExtension::Animation::MaterialOffsetAnim* scroll = nullptr;
  engine::SceneObject* effects = nullptr;
  ThemeManager* themes = nullptr;
};

TEST_F(ThemeManagerTest, AppliesSkyFogGroundAndScrollingAndReplacesTheEffect) {
  ThemeConfigS canyon, neon;
  Make(canyon, "Canyon Run", true, "Courses/Practice");
  Make(neon, "Neon City", false, "");

  themes->SetTheme(&canyon);
  EXPECT_EQ(engine::RenderSettings::skyMaterial().path(), "Materials/Skybox Canyon Run");
  EXPECT_EQ(renderer->material.path(), "Materials/Ground Canyon Run");
  EXPECT_NE(renderer->material.Get(), nullptr);
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_EQ(engine::RenderSettings::fogColor(), canyon.FogColor);
  EXPECT_TRUE(scroll->isPlaying());
  ASSERT_NE(themes->environmentEffect.Get(), nullptr);
  EXPECT_EQ(themes->environmentEffect.Get()->transform().parent(), &effects->transform());

  // The ground's texture scrolls while the theme asks for it.
  const engine::Vector2 before = renderer->material.Get()->mainTextureOffset;
  // The offset saved above is a copy, so comparing it after half a second of frames shows real
  // movement.
  scroll->deltaSpeed = {0, 0.25f};
  for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
  EXPECT_NE(renderer->material.Get()->mainTextureOffset, before);

  // The same theme again changes nothing, not even a hand-made change.
  engine::RenderSettings::fogColor() = engine::Color::Black();
  // Black differs from Canyon's {0.9, 0.6, 0.4}, so applying the theme a second time would
  // overwrite it and show up here.
  themes->SetTheme(&canyon);
  EXPECT_EQ(engine::RenderSettings::fogColor(), engine::Color::Black());

  // This extra reference is kept past the manager's own and must read null once the old effect is
  // destroyed; the check waits one frame before looking.
  const engine::Ref<engine::SceneObject> oldEffect = themes->environmentEffect;
  themes->SetTheme(&neon);
  rt.Frame(1.0f / 60);
  EXPECT_EQ(oldEffect.Get(), nullptr);
  EXPECT_EQ(themes->environmentEffect.Get(), nullptr);
  EXPECT_FALSE(scroll->isPlaying());
  EXPECT_EQ(renderer->material.path(), "Materials/Ground Neon City");
  EXPECT_EQ(themes->currentTheme, &neon);
}

}  // namespace
