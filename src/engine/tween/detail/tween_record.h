#pragma once
// The manager's record of one tween, sequence or interval. Records live in fixed chunks, so their
// addresses stay put while callbacks create more; a record is recycled only between updates.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/detail/tween_driver.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::detail {

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

enum class TweenKind : std::uint8_t {
  Tweener,   // a driver animates a value
  Sequence,  // children on a timeline
  Interval,  // nothing but time (delayed calls, sequence callbacks)
};

struct SequenceChild {
  std::uint32_t slot;
  double start;  // seconds from the start of the sequence's timeline
};

/// The smallest position whose pass, as PassOf finds it for an endless tween (the floor of
/// position / duration, capped), is above `pass`. Found from the product and corrected by a step or
/// two, so that comparing with it decides exactly what the division would.
inline double FirstPositionAfterPass(double duration, int pass) {
  constexpr double kCap = static_cast<double>(std::numeric_limits<int>::max() - 1);
  const double m = pass;
  if (m >= kCap) return std::numeric_limits<double>::infinity();
  const auto above = [&](double x) { return std::min(std::floor(x / duration), kCap) > m; };
  constexpr double kUp = std::numeric_limits<double>::infinity();
  double x = (m + 1) * duration;
  while (!above(x)) x = std::nextafter(x, kUp);
  while (above(std::nextafter(x, -kUp))) x = std::nextafter(x, -kUp);
  return x;
}

struct alignas(64) TweenRecord {
  // What every update reads comes first, in the record's first two cache lines.
  std::uint32_t slot = 0;
  std::uint32_t generation = 1;
  std::uint32_t parent = kNoSlot;
  TweenKind kind = TweenKind::Interval;
  bool inUse = false;
  bool killed = false;
  bool started = false;
  bool complete = false;
  bool paused = false;
  bool realTime = false;
  bool queued = false;  // in the manager's list of top-level records
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  int loops = 1;       // -1: endless
  float duration = 0;  // one pass, seconds
  float delay = 0;
  float delayElapsed = 0;
  int memoPass = 0;     // the pass holding memoPosition, as PassOf gives it
  double position = 0;  // delay excluded, passes included
  double memoPosition = std::numeric_limits<double>::quiet_NaN();  // NaN: no memo
  // The first position past memoPass, as PassOf divides; NaN: not measured for this pass.
  double passEnd = std::numeric_limits<double>::quiet_NaN();
  InstanceId target = 0;
  std::uint64_t sequence = 0;  // creation order, which updates keep
  std::unique_ptr<TweenDriver> driver;
  std::shared_ptr<const EaseCurve> curve;
  std::function<void()> onUpdate;

  // Read when starting, looping or controlled.
  bool relative = false;
  bool from = false;
  bool speedBased = false;
  bool hasIntId = false;
  double cursor = 0;  // sequences: where the children were last moved to, within a pass
  std::int64_t intId = 0;
  std::string stringId;
  std::vector<SequenceChild> children;
  double lastInsert = 0;  // sequences: start of the last Append, Join or Insert
  std::function<void()> onStart, onStepComplete, onComplete;
  std::function<void(int)> onWaypoint;

  bool endless() const { return loops < 0; }
  double total() const {
    return endless() ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
  }
  float Eased(float u) const {
    if (curve) return curve->Evaluate(u);
    // Linear inline, as EaseEvaluate gives it: most steady tweens are linear.
    if (ease == Ease::Linear) return u > 0.0f ? (u >= 1.0f ? 1.0f : u) : 0.0f;
    return EaseEvaluate(ease, u);
  }
};

}  // namespace engine::detail
