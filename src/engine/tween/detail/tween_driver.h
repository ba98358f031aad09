#pragma once
// What a tween animates: reads its start values when the tween starts and writes the value for a
// point of the pass. The manager owns the timing; a driver only maps progress to values.
namespace engine::detail {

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
};

}  // namespace engine::detail
