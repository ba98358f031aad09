// Each runtime keeps its own clocks, input, render settings, component lists and worlds: two runtimes
// side by side never see each other's, nesting puts the outer one back, and with no runtime the facades
// read as a fresh one and keep nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"

namespace {

using engine::Key;
using engine::Runtime;

// What a frame tick of its runtime sees.
class Probe : public engine::Component {
 public:
  // Null until the first tick, so a probe that was not ticked cannot pass for one that ran under a
  // runtime.
  Runtime* current = nullptr;
  std::uint64_t frame = 0;
  bool keyK = false;
  void FrameTick() override {
    current = Runtime::Current();
    frame = engine::Time::frameCount();
    keyK = engine::Keyboard::GetKey(Key::K);
  }
};

// Creates the object in whichever runtime is current at the call, which decides the world that the
// box belongs to.
engine::BoxCollider* Box(const char* name, engine::Vector3 at) {
  engine::SceneObject* o = engine::SceneObject::Create(name);
  o->transform().SetPosition(at);
  return o->AddComponent<engine::BoxCollider>();
}

// Straight down onto x = `x`; the name of what it hits, or "".
std::string HitBelow(float x) {
  // The ray starts at y = 10, above boxes placed at y = 0, and it asks the current runtime's world
  // only. The same x can therefore give different names under different runtimes.
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit)) return "";
  return hit.collider->sceneObject().name();
}

// Fills an outer runtime with settings that differ from the defaults, then opens an inner one in a
// block. Inside the block it checks for defaults, changes the inner state and drives the outer
// runtime from there. After the block it checks that the outer values are as they were left, apart
// from the two changes made to outer objects on purpose.
TEST(RuntimeStateTest, TwoRuntimesKeepTheirOwnState) {
  Runtime outer;
  auto* outerProbe = engine::SceneObject::Create("probe")->AddComponent<Probe>();
  auto* outerCamera = engine::SceneObject::Create("outer camera")->AddComponent<engine::Camera>();
  auto* outerSun = engine::SceneObject::Create("outer sun")->AddComponent<engine::Light>();
  engine::BoxCollider* outerBox = Box("outer box", {0, 0, 0});
  // This and the settings below differ from what a new runtime reports, such as 0.5 against 1 and
  // 1/64 against 1/50, so a value leaking inward would show.
  engine::Time::SetTimeScale(0.5f);
  engine::Time::SetFixedDeltaTime(1.0f / 64.0f);
  engine::Keyboard::Press(Key::K);
  engine::Keyboard::SetPresent(true);
  engine::Mouse::Press(engine::MouseButton::Left);
  engine::Input::BeginTouch(3, {1, 2});
  engine::RenderSettings::fog() = true;
  engine::RenderSettings::fogColor() = engine::Color(1, 0, 0);
  engine::Application::SetTargetFrameRate(30);
  engine::Application::SetFocused(false);
  float outerValue = 0;
  // The tween outlasts the test: the outer runtime runs five frames in all, about 0.083 s before
  // the time scale of 0.5. It writes to a local by reference, so that local has to outlive the
  // frames that drive it.
  engine::Tween outerTween =
      engine::Tweens::To([&] { return outerValue; }, [&](float v) { outerValue = v; }, 1.0f, 10.0f);
  // Leaves the outer frame count at 3, the base for the counts of 4 checked later.
  for (int i = 0; i < 3; ++i) outer.Frame(1.0f / 60.0f);
  // Without a hit here, the miss in the inner runtime would prove nothing.
  ASSERT_EQ(HitBelow(0), "outer box");

  {
    // Construction makes this the current runtime, and the end of the block hands that back to the
    // outer one.
    Runtime inner;
    EXPECT_EQ(Runtime::Current(), &inner);
    EXPECT_EQ(inner.enclosing(), &outer);
    // A new runtime starts clean, whatever the one around it holds.
    EXPECT_EQ(engine::Time::frameCount(), 0u);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 50.0f);
    EXPECT_FALSE(engine::Keyboard::GetKey(Key::K));
    EXPECT_FALSE(engine::Keyboard::present());
    EXPECT_FALSE(engine::Mouse::GetButton(engine::MouseButton::Left));
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_FALSE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    EXPECT_TRUE(engine::Application::isFocused());
    EXPECT_EQ(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Light::sun(), nullptr);
    // Asked before this runtime has cast a ray or added a collider.
    EXPECT_EQ(engine::PhysicsWorld::Existing(), nullptr);
    EXPECT_EQ(engine::TweenManager::Existing(), nullptr);
    EXPECT_EQ(HitBelow(0), "") << "the outer runtime's box is not in this world";

    // Each change from here to the frame has a counterpart checked after the block: the outer main
    // camera, no box at x = 10, J not held, a red fog colour and a time scale of 0.5.
    auto* innerCamera = engine::SceneObject::Create("inner camera")->AddComponent<engine::Camera>();
    Box("inner box", {10, 0, 0});
    engine::Keyboard::Press(Key::J);
    engine::RenderSettings::fogColor() = engine::Color(0, 0, 1);
    engine::Time::SetTimeScale(2);
    // Takes the inner count to 1. It must still be 1 after the outer frame below, which moves only
    // the outer count.
    inner.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine::Camera::main(), innerCamera);
    EXPECT_EQ(HitBelow(10), "inner box");
    // The outer tween's handle still reaches its own manager from in here.
    EXPECT_TRUE(outerTween.IsActive());

    // The outer runtime's frame runs as the current one, then hands back.
    outer.Frame(1.0f / 60.0f);
    // The probe noted these during its own tick: its runtime was current, this was frame 4 (three
    // before the block and this one), and K was held, which is true of the outer keyboard only.
    EXPECT_EQ(outerProbe->current, &outer);
    EXPECT_EQ(outerProbe->frame, 4u);
    EXPECT_TRUE(outerProbe->keyK);
    EXPECT_EQ(Runtime::Current(), &inner);
    EXPECT_EQ(engine::Time::frameCount(), 1u);

    // An outer component that goes away while this runtime is current leaves its own runtime's list,
    // and an outer object moved now is still brought into its own world.
    outerSun->SetEnabled(false);
    outerBox->transform().SetPosition({20, 0, 0});
  }

  EXPECT_EQ(Runtime::Current(), &outer);
  // Three frames before the block and one from inside it. The inner runtime's own frame is not
  // counted.
  EXPECT_EQ(engine::Time::frameCount(), 4u);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 64.0f);
  EXPECT_TRUE(engine::Keyboard::GetKey(Key::K));
  EXPECT_FALSE(engine::Keyboard::GetKey(Key::J));
  EXPECT_TRUE(engine::Keyboard::present());
  EXPECT_TRUE(engine::Mouse::GetButton(engine::MouseButton::Left));
  engine::Vector2 finger;
  // The finger that went down before the block is still tracked under its id, 3.
  EXPECT_TRUE(engine::Input::TouchPosition(3, finger));
  EXPECT_EQ(engine::RenderSettings::fogColor(), engine::Color(1, 0, 0));
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_FALSE(engine::Application::isFocused());
  EXPECT_EQ(engine::Camera::main(), outerCamera);
  // The sun was disabled while the inner runtime was current. Null here shows that it left the
  // outer list and not just the list of the runtime that was current.
  EXPECT_EQ(engine::Light::sun(), nullptr);
  // The outer box now answers at its new place and no longer at x = 0. Nothing is hit at x = 10,
  // where only the inner world had a box.
  EXPECT_EQ(HitBelow(20), "outer box");
  EXPECT_EQ(HitBelow(0), "");
  EXPECT_EQ(HitBelow(10), "");
  // The restored runtime must still be able to step and drive the tween that was made before the
  // nesting.
  outer.Frame(1.0f / 60.0f);
  EXPECT_TRUE(outerTween.IsActive());
  EXPECT_GT(outerValue, 0.0f);
}

// Three levels show that each runtime goes back to the one directly around it, and not to the
// outermost or to none.
TEST(RuntimeStateTest, NestedRuntimesPutTheOuterOneBack) {
  EXPECT_EQ(Runtime::Current(), nullptr);
  {
    Runtime a;
    {
      Runtime b;
      {
        Runtime c;
        EXPECT_EQ(Runtime::Current(), &c);
        // Steps a runtime that is not the innermost. Afterwards c must be current again, although
        // b's frame made b current for its length.
        b.Frame(1.0f / 60.0f);
        EXPECT_EQ(Runtime::Current(), &c);
      }
      EXPECT_EQ(Runtime::Current(), &b);
      // Time now reads b's clock, which had the one frame run from inside c. The clock of a, read
      // further down, is still at 0.
      EXPECT_EQ(engine::Time::frameCount(), 1u);
    }
    EXPECT_EQ(Runtime::Current(), &a);
    EXPECT_EQ(engine::Time::frameCount(), 0u);
  }
  EXPECT_EQ(Runtime::Current(), nullptr);
}

// Writes through the facades first, then reads them all back. The reads must give the defaults,
// which shows that the writes were dropped and not kept for the next runtime. The assertion at the
// top matters, since a runtime left current would take the writes.
TEST(RuntimeStateTest, WithoutARuntimeFacadesReadAsNewAndKeepNothing) {
  ASSERT_EQ(Runtime::Current(), nullptr);
  std::vector<std::string> errors;
  // Errors are expected here, so they are kept off the console and gathered by the sink instead.
  // Both settings are global to the log and are undone before the final checks.
  engine::Log::SetStderr(false);
  // The line is a view, so it is copied into a string to outlast the call. Levels other than Error
  // are ignored and do not upset the count at the end.
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });

  engine::Time::SetTimeScale(0);
  engine::Time::SetFixedDeltaTime(0.5f);
  engine::Keyboard::Press(Key::A);
  engine::Keyboard::SetPresent(true);
  engine::Mouse::Press(engine::MouseButton::Right);
  engine::Input::BeginTouch(1, {5, 5});
  engine::RenderSettings::fog() = true;
  engine::RenderSettings::shadowDistance() = 5;
  engine::Application::SetTargetFrameRate(10);
  engine::Application::SetKeepScreenOn(true);
  engine::Application::SetFocused(false);
  engine::Application::SetPaused(true);
  float value = 0;
  // The first of the three expected errors. A handle still comes back, but it is not active.
  engine::Tween tween = engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);

  EXPECT_EQ(engine::Time::time(), 0.0);
  EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
  EXPECT_EQ(engine::Time::frameCount(), 0u);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 50.0f);
  EXPECT_FALSE(engine::Time::inPhysicsTick());
  EXPECT_FALSE(engine::Keyboard::GetKey(Key::A));
  EXPECT_FALSE(engine::Keyboard::GetKeyDown(Key::A));
  EXPECT_FALSE(engine::Keyboard::present());
  EXPECT_FALSE(engine::Mouse::GetButton(engine::MouseButton::Right));
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_EQ(engine::Input::TouchFinger(0), -1);
  EXPECT_FALSE(engine::RenderSettings::fog());
  // Compared with a default-constructed settings value, so the test still holds if that default
  // changes.
  EXPECT_EQ(engine::RenderSettings::shadowDistance(), engine::RenderSettingsValues{}.shadowDistance);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  EXPECT_FALSE(engine::Application::keepScreenOn());
  EXPECT_TRUE(engine::Application::isFocused());
  EXPECT_FALSE(engine::Application::isPaused());
  EXPECT_EQ(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Light::sun(), nullptr);
  EXPECT_TRUE(engine::VirtualCamera::Enabled().empty());
  EXPECT_EQ(engine::VirtualCamera::HighestPriority(), nullptr);
  EXPECT_TRUE(engine::ui::TextLabel::Enabled().empty());
  EXPECT_EQ(engine::ui::EventSystem::Current(), nullptr);
  EXPECT_EQ(engine::PhysicsWorld::Existing(), nullptr);
  // Existing only looks, while Current would create the world if it could. With no runtime it
  // returns null and logs an error, as the tween manager's Current does below.
  EXPECT_EQ(engine::PhysicsWorld::Current(), nullptr);
  EXPECT_EQ(engine::TweenManager::Existing(), nullptr);
  EXPECT_EQ(engine::TweenManager::Current(), nullptr);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(engine::Renderer::Existing(), nullptr);
  EXPECT_EQ(engine::NavigationWorld::Current(), nullptr);

  // The sink refers to the local vector, so it has to go before that vector does.
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderr(true);
  // Only the calls that would have made something say so; the rest are quiet.
  ASSERT_EQ(errors.size(), 3u);
  // The errors come in call order: Tweens::To, PhysicsWorld::Current, then TweenManager::Current.
  // NavigationWorld::Current also returned null but added no error.
  EXPECT_NE(errors[0].find("Tween"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Physics"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("Tween"), std::string::npos) << errors[2];
}

}  // namespace
