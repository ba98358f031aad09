#pragma once
// A timeline of tweens that plays as one tween. The sequence owns what it is given: the children
// start when the timeline reaches them (reading their start values then), and they die with it.
// Children are set up, then added, before the sequence starts (its first update); their delay
// shifts their slot, they follow the sequence's clock, and endless loops are refused. Loops replay
// the whole timeline; Incremental loops act as Restart.
// A sequence without a target of its own takes the target of its first child that has one.
#include <functional>

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  /// At the end of the timeline.
  Sequence& Append(Tween tween);
  /// At the same time as the last Append, Join or Insert.
  Sequence& Join(Tween tween);
  /// At `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  /// Pushes everything already in the timeline later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

 private:
  friend class TweenManager;
  using Tween::Tween;
};

}  // namespace engine
