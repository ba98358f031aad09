#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent.
// The world placement is derived from the parent chain when first read after a change and kept until
// the next change here or above (a change marks the subtree stale, stopping at parts already stale),
// so reading it costs nothing while nothing moves. Watchers (transform_watcher.h) hear of changes.
#include "engine/core/component.h"
#include "engine/core/transform_watcher.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  /// Degrees.
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const {
    Refresh();
    return worldPosition_;
  }
  Quaternion rotation() const {
    Refresh();
    return worldRotation_;
  }
  /// World scale, ignoring the shear that rotated non-uniform parents would add.
  Vector3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  /// position(), rotation() and lossyScale() at once, in one walk of the parent chain.
  void GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  /// Turns by Euler degrees about the local axes.
  void Rotate(Vector3 degrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(degrees)); }
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

  Transform* parent() const;
  /// Re-parents; with `worldPositionStays` the world placement is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  /// Descendant by a "/"-separated path of names, or nullptr.
  Transform* Find(const std::string& path) const;
  Transform* root() const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  /// Changes whenever this placement or a parent's changes (read it to compare; reading makes the
  /// placement current).
  std::uint64_t changeStamp() const {
    Refresh();
    return worldVersion_;
  }
  /// Grows whenever any placement, parenting or layer in the process changes.
  static std::uint64_t anyChangeStamp() { return anyStamp_; }

  /// Tells `watcher` of this transform's changes until Unwatch (or the transform's end). Makes the
  /// placement current, so the first change after this tells it. A watcher watches one transform.
  void Watch(TransformWatcher& watcher);
  void Unwatch(TransformWatcher& watcher);

 private:
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  // The world placement as of worldVersion_; stale after a change here or above. Stale implies every
  // descendant stale, which is what lets a change stop at the first stale part of the subtree.
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable std::uint64_t worldVersion_ = 0;
  mutable bool worldStale_ = true;
  TransformWatcher* watchers_ = nullptr;
  static inline std::uint64_t anyStamp_ = 0;
  static inline std::uint64_t versions_ = 0;

  friend class SceneObject;
  void Refresh() const {
    if (worldStale_) Recompute();
  }
  void Recompute() const;
  void Touch();
  /// Marks this subtree stale, telling the watchers of each part that was current.
  void MarkStale();
  /// After a change of parent: the whole subtree is stale and every watcher in it hears so.
  void Reparented();
  void Tell(TransformWatcher::Change change);
};

}  // namespace engine
