#pragma once
// The manager's record of one tween, sequence or interval. Records live in fixed chunks, so their
// addresses stay put while callbacks create more; a record is recycled only between updates.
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

struct TweenRecord {
  // Identity.
  std::uint32_t slot = 0;
  std::uint32_t generation = 1;
  bool inUse = false;
  TweenKind kind = TweenKind::Interval;

  // State.
  bool killed = false;
  bool started = false;
  bool complete = false;
  bool paused = false;
  bool queued = false;  // in the manager's list of top-level records

  // Settings.
  bool realTime = false;
  bool relative = false;
  bool from = false;
  bool speedBased = false;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;       // -1: endless
  float duration = 0;  // one pass, seconds
  float delay = 0;
  float delayElapsed = 0;
  std::shared_ptr<const EaseCurve> curve;

  // Timeline.
  double position = 0;  // delay excluded, passes included
  double cursor = 0;    // sequences: where the children were last moved to, within a pass
  std::uint32_t parent = kNoSlot;

  // Links.
  InstanceId target = 0;
  bool hasIntId = false;
  std::int64_t intId = 0;
  std::string stringId;

  std::unique_ptr<TweenDriver> driver;
  std::vector<SequenceChild> children;
  double lastInsert = 0;  // sequences: start of the last Append, Join or Insert

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::function<void(int)> onWaypoint;

  bool endless() const { return loops < 0; }
  double total() const {
    return endless() ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
  }
  float Eased(float u) const { return curve ? curve->Evaluate(u) : EaseEvaluate(ease, u); }
};

}  // namespace engine::detail
