#pragma once
// The authored player on a small course: a flat lane with a wall, a 20-degree ramp, a ledge, and a
// pad that takes over landings. One physics tick per frame at an exact binary step, before the frame
// ticks: the stick's vector (and a key or button pressed for a frame) reaches the rider through his
// human controller on the next frame's physics tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/memory_settings_store.h"
#include "game/input/control_position_joy_stick.h"
#include "game/input/input_manager_s.h"
#include "game/install.h"
#include "game/player/human_rider_controller.h"
#include "game/player/player_s.h"
#include "game/player/player_standing.h"

namespace player_test {

inline constexpr float kStep = 1.0f / 64.0f;
inline constexpr int kGround = 8;

/// Raises the stick vector once per frame, as the steering area does.
class TestStick : public engine::Component {
 public:
  engine::Vector2 value;
  void FrameTick() override { ControlPositionJoyStick::OnChangeMoveInput.Invoke(value); }
};

/// A spring-like pad: it is told about the rider and always keeps the landing for itself.
class SkippingPad : public engine::Component, public IPlayerStanding {
 public:
  int standing = 0;
  void OnPlayerStanding(PlayerS&) override { ++standing; }
  bool IsSkipNextLogics(PlayerS&) override { return true; }
};

/// Ground that writes what it is told into a shared log.
class LoggingGround : public InteractableGround {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPlayerLanded(PlayerS&) override { log->push_back(name() + " landed"); }
  void OnPlayerStanding(PlayerS&) override {
    if (log->empty() || log->back() != name() + " standing") log->push_back(name() + " standing");
  }
  void OnPlayerExit(PlayerS&) override { log->push_back(name() + " exit"); }
};

class PlayerFixture : public ::testing::Test {
 protected:
  PlayerFixture() {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Time::SetFixedDeltaTime(kStep);
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
      logLines.emplace_back(line);
    });
  }
  ~PlayerFixture() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  void SetUp() override {
    engine::SceneObject::Create("InputManager")->AddComponent<InputManagerS>();
    stick = engine::SceneObject::Create("Stick")->AddComponent<TestStick>();
    camera = engine::SceneObject::Create("Camera");
    BuildCourse();
    const engine::SceneObject* prefab = engine::Resources::Get().LoadTemplate("Prefabs/Player");
    ASSERT_NE(prefab, nullptr) << (errors.empty() ? "" : errors.front());
    player = engine::Instantiate(*prefab)->GetComponent<PlayerS>();
    ASSERT_NE(player, nullptr);
    controller = player->GetComponent<HumanRiderController>();
    ASSERT_NE(controller, nullptr);
    controller->camera = &camera->transform();
    Frames(1);
    ASSERT_TRUE(player->IsComplete()) << (errors.empty() ? "" : errors.front());
    player->Active();
  }

  const PlayerMoveConfigsS& configs() const { return *player->moveConfigs.Get(); }
  /// Tuning changed by a test, put back afterwards (the asset is shared by every test).
  PlayerMoveConfigsS& MutableConfigs() {
    if (!saved_) saved_ = std::make_unique<Saved>(*player->moveConfigs.Get());
    return *player->moveConfigs.Get();
  }
  void TearDown() override {
    if (saved_) saved_->Restore(*player->moveConfigs.Get());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }
  /// Frames until `done` holds, at most `limit`; returns whether it held.
  template <class F>
  bool FramesUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt.Frame(kStep);
    }
    return done();
  }
  void Place(engine::Vector3 at, float yaw = 0) {
    player->SetPosition(at, engine::Quaternion::Euler(0, yaw, 0));
  }
  /// A tap of the space key seen by the next frame, and the frame whose physics tick takes it.
  void TapJump() {
    engine::Keyboard::Press(engine::Key::Space);
    Frames(1);
    engine::Keyboard::Release(engine::Key::Space);
    Frames(1);
  }
  bool Logged(std::string_view text) const {
    for (const std::string& l : logLines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  engine::Vector3 position() const { return player->transform().position(); }
  engine::Vector3 velocity() const {
    return player->sceneObject().GetComponent<engine::Rigidbody>()->velocity();
  }

  engine::SceneObject* Box(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                           engine::Vector3 euler = {}) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->SetLayer(kGround);
    o->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(euler));
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }

  // Lanes along +z, 20 m apart in x.
  static constexpr float kFlatLane = 0, kSlopeLane = 20, kLedgeLane = 40, kPadLane = 60, kGroundsLane = 80;
  static constexpr float kWallZ = 20;
  static constexpr float kLedgeEnd = 10, kLedgeTop = 3;

  void BuildCourse() {
    Box("Flat", {kFlatLane, -0.5f, 0}, {10, 1, 200});
    Box("Wall", {kFlatLane, 2, kWallZ + 0.5f}, {10, 4, 1});
    // Run-up to z = 0, then a 20-degree ramp 20 m long.
    Box("SlopeRunUp", {kSlopeLane, -0.5f, -25}, {10, 1, 50});
    const float a = 20 * engine::mathf::kDeg2Rad;
    Box("Slope", {kSlopeLane, 10 * std::sin(a) - 0.5f * std::cos(a), 10 * std::cos(a) + 0.5f * std::sin(a)},
        {10, 1, 20}, {-20, 0, 0});
    // A ledge 3 m up ending at z = 10 over a floor.
    Box("Ledge", {kLedgeLane, kLedgeTop - 0.5f, kLedgeEnd - 10}, {10, 1, 20});
    Box("LedgeFloor", {kLedgeLane, -0.5f, 0}, {10, 1, 200});
    pad = Box("Pad", {kPadLane, -0.5f, 0}, {10, 1, 10})->AddComponent<SkippingPad>();
    // Two interactive floors meeting at z = 5.
    groundA = Box("A", {kGroundsLane, -0.5f, 0}, {10, 1, 10})->AddComponent<LoggingGround>();
    groundB = Box("B", {kGroundsLane, -0.5f, 10}, {10, 1, 10})->AddComponent<LoggingGround>();
    groundA->log = &groundLog;
    groundB->log = &groundLog;
  }

  // Declared before the runtime: the scene's handlers may still log while it is torn down.
  std::vector<std::string> errors;
  std::vector<std::string> logLines;
  std::vector<std::string> groundLog;
  engine::MemorySettingsStore store;
  engine::Runtime rt;
  PlayerS* player = nullptr;
  HumanRiderController* controller = nullptr;
  TestStick* stick = nullptr;
  engine::SceneObject* camera = nullptr;
  SkippingPad* pad = nullptr;
  LoggingGround* groundA = nullptr;
  LoggingGround* groundB = nullptr;

 private:
  // Only the fields tests change.
  struct Saved {
    explicit Saved(const PlayerMoveConfigsS& c)
        : decelerationGround(c.DecelerationGround),
          baseMoveSpeed(c.BaseMoveSpeed),
          acceleration(c.Acceleration) {}
    void Restore(PlayerMoveConfigsS& c) const {
      c.DecelerationGround = decelerationGround;
      c.BaseMoveSpeed = baseMoveSpeed;
      c.Acceleration = acceleration;
    }
    float decelerationGround, baseMoveSpeed, acceleration;
  };
  std::unique_ptr<Saved> saved_;
  int sink_ = 0;
};

}  // namespace player_test
