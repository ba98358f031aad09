#pragma once
// Where a driver reads and writes its value: a channel of a transform (looked up by id on every
// access, so a destroyed transform reads as gone) or a getter/setter pair.
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

namespace engine::detail {

Transform* FindTransform(InstanceId id);

enum class VectorChannel : std::uint8_t { Function, LocalPosition, Position, LocalScale };

class Vector3Port {
 public:
  static Vector3Port Channel(const Transform& transform, VectorChannel channel);
  /// Without a getter, reads give zero.
  static Vector3Port Functions(std::function<Vector3()> get, std::function<void(Vector3)> set);

  bool Read(Vector3* out) const;
  bool Write(Vector3 value) const;
  InstanceId transform() const { return transform_; }
  VectorChannel channel() const { return channel_; }

 private:
  VectorChannel channel_ = VectorChannel::Function;
  InstanceId transform_ = 0;
  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
};

enum class RotationChannel : std::uint8_t { Function, LocalRotation, Rotation };

class QuaternionPort {
 public:
  static QuaternionPort Channel(const Transform& transform, RotationChannel channel);
  static QuaternionPort Functions(std::function<Quaternion()> get, std::function<void(Quaternion)> set);

  bool Read(Quaternion* out) const;
  bool Write(Quaternion value) const;
  /// World position of the transform behind a channel port; false for function ports.
  bool ReadPosition(Vector3* out) const;
  InstanceId transform() const { return transform_; }
  RotationChannel channel() const { return channel_; }

 private:
  RotationChannel channel_ = RotationChannel::Function;
  InstanceId transform_ = 0;
  std::function<Quaternion()> get_;
  std::function<void(Quaternion)> set_;
};

}  // namespace engine::detail
