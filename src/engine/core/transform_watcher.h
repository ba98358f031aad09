#pragma once
// Something that mirrors a transform's world placement elsewhere (a physics object, a batched mesh)
// and wants to hear when it may have changed, instead of polling every transform every frame.
//
// The contract that keeps the telling cheap: a watcher is told when the transform's world placement
// goes from known to stale (its own move, a parent's move, a re-parenting), not at every later move
// before anyone reads it. So a watcher that has been told must read the placement (position(),
// rotation(), GetWorldPose() or changeStamp()) when it syncs, before it may forget the news; reading
// makes the transform current again, and the next move tells it again.
#include <cstdint>

namespace engine {

class Transform;

class TransformWatcher {
 public:
  enum class Change : std::uint8_t {
    /// The world placement may have changed.
    Moved,
    /// The object or one of its parents changed parent (the placement may have changed too).
    Reparented,
    /// The object's layer changed.
    Layer,
  };

  TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;

  /// Called from inside the change: record it, do the work later.
  virtual void OnTransformChange(Change change) = 0;
  /// The watched transform, or nullptr.
  Transform* watched() const { return watched_; }

 protected:
  virtual ~TransformWatcher();

 private:
  friend class Transform;
  Transform* watched_ = nullptr;
  TransformWatcher* nextWatcher_ = nullptr;
};

}  // namespace engine
