#pragma once
// Handle to a tween. It holds ids, never pointers: it stays safe to keep and call after the tween
// has finished or its runtime has gone, when every call does nothing and every query reads "dead".
// Setters return the handle so calls chain. Controls (pause, play, restart, complete) on a tween that
// a sequence owns are ignored; Kill on one mutes it inside its sequence.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/ease.h"

namespace engine {

class Object;
class TweenManager;
namespace detail {
struct TweenRecord;
}

enum class LoopType {
  Restart,      // every pass runs from the start value again
  Yoyo,         // odd passes run back to the start value
  Incremental,  // every pass starts where the last one ended
};

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  /// A custom curve instead of a built-in ease.
  Tween& SetEase(EaseCurve curve);
  /// Seconds before the tween starts (its start values are read when it starts). Ignored once started.
  Tween& SetDelay(float seconds);
  /// `count` passes (-1: endless; 0 counts as 1).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// True: advance on real time, so the tween runs while the time scale is 0.
  Tween& SetUpdate(bool realTime);
  Tween& SetId(std::string_view id);
  Tween& SetId(std::int64_t id);
  /// Links the tween to an object: it is killed, without callbacks, when the object is destroyed.
  Tween& SetTarget(const Object* target);
  /// The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// Runs from the end value to the value found at the start (value, move, rotate, scale and jump
  /// tweens; paths and shakes ignore it).
  Tween& From(bool from = true);
  /// The duration given at creation is a speed (units, or degrees, per second) instead; the real
  /// duration is known once the tween has started.
  Tween& SetSpeedBased(bool speedBased = true);

  Tween& OnStart(std::function<void()> fn);
  /// After every update that moved the tween.
  Tween& OnUpdate(std::function<void()> fn);
  /// After every finished pass, the last one included.
  Tween& OnStepComplete(std::function<void()> fn);
  /// After the final value is set.
  Tween& OnComplete(std::function<void()> fn);
  /// Path tweens: each time a point of the path is reached (index in the path's point list).
  Tween& OnWaypoint(std::function<void(int)> fn);

  /// With `complete`, jumps to the end first (final value set, OnComplete called).
  void Kill(bool complete = false);
  /// Jumps to the end (the end of the running pass for endless loops), calls OnComplete, ends.
  void Complete();
  void Pause();
  void Play();
  /// Back to the start values, delay included, and playing.
  void Restart();

  bool IsActive() const;
  /// Active and not paused (also while waiting out its delay).
  bool IsPlaying() const;
  /// Seconds played, delay excluded; with `includeLoops` the finished passes count too.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one pass; with `includeLoops` of all passes (infinity when endless). 0 for a dead tween.
  float Duration(bool includeLoops = false) const;
  int CompletedLoops() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  Tween(std::uint32_t manager, std::uint32_t slot, std::uint32_t generation)
      : manager_(manager), slot_(slot), generation_(generation) {}
  detail::TweenRecord* Resolve(TweenManager** manager = nullptr) const;

  std::uint32_t manager_ = 0;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
