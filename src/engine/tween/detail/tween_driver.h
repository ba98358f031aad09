#pragma once
// What a tween animates: reads its start values when the tween starts and writes the value for a
// point of the pass. The manager owns the timing; a driver only maps progress to values.
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/small_pool.h"

namespace engine::detail {

struct SteadySpin;

/// Receives the points a path tween reaches. Reached returns false once the tween has died.
class WaypointSink {
 public:
  virtual bool Reached(int index) = 0;

 protected:
  ~WaypointSink() = default;
};

struct CaptureFlags {
  bool relative = false;
  bool from = false;
};

class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Every tween has one; recycled so that starting a tween allocates nothing once warm.
  static void* operator new(std::size_t size) { return small_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { small_pool::Free(block, size); }
  /// Reads the start values. False when the target is gone.
  virtual bool Capture(CaptureFlags flags) = 0;
  /// Writes the value at eased progress `t` (0 start, 1 end; may overshoot) after `increments`
  /// whole Incremental passes. False when the target is gone.
  virtual bool Apply(float t, int increments, WaypointSink& sink) = 0;
  /// A new pass begins, running back to the start when `backward`; `startReached` says the point it
  /// starts from was already reported as reached.
  virtual void BeginPass(bool backward, bool startReached) {
    (void)backward;
    (void)startReached;
  }
  /// Size of the whole change after Capture (units, or degrees for rotations), used by speed-based
  /// tweens; negative when the driver has no such size.
  virtual float Magnitude() const { return -1; }
  /// A driver that writes nothing but a steady one-axis turn into a transform's local rotation gives
  /// its turn (and in `transform` the transform's id), so the manager may step it in its spin pass;
  /// nullptr for any other.
  virtual SteadySpin* Spin(InstanceId* transform) {
    (void)transform;
    return nullptr;
  }
};

}  // namespace engine::detail
