#pragma once
// Base of every collider. While enabled and active it lives in the runtime's physics world: alone
// (static, or a trigger volume) or as a part of the nearest enabled Rigidbody up its parents. Its
// shape is built from the fields and the transform's lossyScale; changing a field takes effect at
// the next enable.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/transform_watcher.h"
#include "engine/math/vector.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component, private TransformWatcher {
 public:
  // Out of line: the Bullet members are complete only in the engine's own files.
  Collider();
  ~Collider() override;

  /// Offset of the shape in the object's local space (scaled), metres.
  Vector3 center{};
  /// A trigger volume reports overlaps and takes no part in contacts or casts.
  bool isTrigger = false;

  /// The rigidbody this collider is a part of, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const { return owner_; }
  bool CompareTag(std::string_view tag) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void ReflectCollider(TypeBuilder<T>& t) {
    t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
  }

 protected:
  /// The shape at this world scale, centred on the collider's origin (`center` is applied outside).
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
  /// Whether the shape may be a part of a moving body (triangle meshes may not).
  virtual bool convex() const { return true; }

 private:
  friend class PhysicsWorld;
  void OnTransformChange(Change change) override;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  // The collider's own Bullet object when it is not part of a rigidbody.
  std::unique_ptr<btCollisionObject> object_;
  Rigidbody* owner_ = nullptr;
  std::uint64_t stamp_ = ~0ull;
  Vector3 builtScale_{};
  int layer_ = -1;
  // Places in the world's lists (-1: not in it): all colliders, to sync at the next flush, volumes
  // with pairs.
  int worldSlot_ = -1;
  int syncSlot_ = -1;
  int pairedSlot_ = -1;
  // Its owning body is to be looked for again at the next flush.
  bool ownerCheck_ = false;
};

}  // namespace engine
