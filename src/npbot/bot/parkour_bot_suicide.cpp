// The two suicide runs of ParkourBot. The agent is off while they move the body by hand.
#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "kodo/geometry/transform_extension.h"
#include "npbot/bot/parkour_bot.h"

namespace NPBot {

using engine::Time;
using engine::Vector3;

namespace {
/// A fall run ends here at the latest, seconds of game time.
constexpr double kLongestRun = 10.0;
/// A fall run may end on landing only this long after its start, seconds.
constexpr double kLandingDelay = 0.5;
/// Ground closer than this below the bot counts as touched, metres.
constexpr float kTouchHeight = 0.2f;
/// Above this vertical speed (m/s) the bot rises too fast to probe for ground.
constexpr float kProbeBelowSpeed = 1.0f;
/// Grounded, the bot slides instead of dropping faster than this, m/s.
constexpr float kSlideSpeed = -1.0f;
}  // namespace

Vector3 ParkourBot::HorizontalForward() const {
  Vector3 forward = transform().forward();
  forward.y = 0;
  return forward;
}

void ParkourBot::FallSuicide(std::function<void()> finish) { StartRoutine(IEFallSuicide(std::move(finish))); }

void ParkourBot::CrashSuicide(std::function<void()> finish, float distance) {
  StartRoutine(IECrashSuicide(std::move(finish), distance));
}

engine::Routine ParkourBot::IECrashSuicide(std::function<void()> finish, float distance) {
  StopOffMeshLink();
  AgentController* legs = controller.Get();
  const float runSpeed = legs ? legs->MaxSpeed() : 0.0f;
  if (legs) legs->Active(false);
  IsSuiciding = true;
  const Vector3 start = transform().position();
  const double startTime = Time::time();
  // The time bound keeps a bot without speed from standing in its run for ever.
  while (Vector3::Distance(transform().position(), start) < distance &&
         Time::time() - startTime <= kLongestRun) {
    transform().Translate(HorizontalForward() * (runSpeed * Time::deltaTime()));
    co_await engine::NextFrame();
  }
  IsSuiciding = false;
  if (finish) finish();
}

engine::Routine ParkourBot::IEFallSuicide(std::function<void()> finish) {
  StopOffMeshLink();
  const double startTime = Time::time();
  AgentController* legs = controller.Get();
  const float horizontalSpeed = legs ? legs->MaxSpeed() : 0.0f;
  if (legs) legs->Active(false);
  float verticalSpeed = startSuicideVelocity;
  const float bottom = suicideDepth;
  IsSuiciding = true;
  bool airborne = false;
  bool landing = false;
  engine::RaycastHit hit;
  for (bool first = true;; first = false) {
    engine::Transform& body = transform();
    if (!first && Time::time() - startTime > kLongestRun) {
      KodoExtension::TransformExtension::SetPositionY(body, bottom);
      break;
    }
    if (body.position().y <= bottom) break;
    const float dt = Time::deltaTime();
    verticalSpeed = std::max(minVelocityY, verticalSpeed - dt * gravity);
    bool grounded = false;
    if (verticalSpeed < kProbeBelowSpeed) {
      if (!CheckGround(hit, verticalSpeed * dt)) {
        airborne = true;
      } else if (hit.collider && hit.collider->CompareTag(kDeadGroundTag)) {
        break;
      } else {
        const float height = body.position().y - hit.point.y;
        if (airborne && Time::time() - startTime > kLandingDelay) landing = true;
        if (height < kTouchHeight && landing) break;
        if (height < kTouchHeight) verticalSpeed = std::max(verticalSpeed, kSlideSpeed);
        grounded = true;
      }
    }
    IsFalling = !grounded;
    Vector3 horizontal = HorizontalForward() * horizontalSpeed;
    if (CheckFront(hit) || (!grounded && !suicideAirMove)) horizontal = {};
    body.Translate(Vector3{horizontal.x, verticalSpeed, horizontal.z} * dt);
    co_await engine::NextFrame();
  }
  IsSuiciding = false;
  IsFalling = false;
  if (finish) finish();
}

}  // namespace NPBot
