#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent.
// World values are derived from the parent chain on demand (no cached matrices to go stale).
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Transform final : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  /// Degrees.
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  /// World scale, ignoring the shear that rotated non-uniform parents would add.
  Vector3 lossyScale() const;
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

  /// Grows whenever this placement or a parent's changes; physics and cameras poll it.
  std::uint64_t changeStamp() const;
  /// Grows whenever any placement, parenting or layer in the process changes: pollers skip a scan
  /// of their objects while it stands still. Process-wide on purpose: a transform does not know its
  /// runtime, and a change counted in whichever runtime is current could let another runtime's world
  /// skip a scan it needed; counting every change everywhere only costs a needless scan.
  static std::uint64_t anyChangeStamp() { return anyStamp_; }
  static void NoteHierarchyChange() { ++anyStamp_; }
  /// Grows whenever any object changes parent.
  static std::uint64_t parentingStamp() { return parentingStamp_; }
  static void NoteParentChange() {
    ++parentingStamp_;
    ++anyStamp_;
  }

 private:
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  std::uint64_t stamp_ = 0;
  static inline std::uint64_t anyStamp_ = 0;
  static inline std::uint64_t parentingStamp_ = 0;
  void Touch();
};

}  // namespace engine
