/*
 * Gives tweens one way to read and write a value, whether it lives in a transform or behind a pair
 * of functions. A port is made by Channel or Functions, and its channel then decides the path of
 * each access. Channel ports keep only the transform's id and look it up each time, so false from
 * Read or Write means the transform is gone, and the caller must check it before using the output.
 */
#include "engine/tween/detail/ports.h"

#include "engine/core/transform.h"

namespace engine::detail {

// The cast does not check the type, so `id` must belong to a Transform. A null from Find stays
// null, which the ports test for.
Transform* FindTransform(InstanceId id) { return static_cast<Transform*>(Object::Find(id)); }

Vector3Port Vector3Port::Channel(const Transform& transform, VectorChannel channel) {
  Vector3Port p;
  p.channel_ = channel;
  p.transform_ = transform.GetInstanceID();
  return p;
}

Vector3Port Vector3Port::Functions(std::function<Vector3()> get, std::function<void(Vector3)> set) {
  Vector3Port p;
  // channel_ keeps its default, Function, which routes each access to these two.
  p.get_ = std::move(get);
  p.set_ = std::move(set);
  return p;
}

bool Vector3Port::Read(Vector3* out) const {
  if (channel_ == VectorChannel::Function) {
    *out = get_ ? get_() : Vector3{};
    return true;
  }
  const Transform* t = FindTransform(transform_);
  // `*out` is left untouched here.
  if (!t) return false;
  switch (channel_) {
    case VectorChannel::LocalPosition:
      *out = t->localPosition();
      break;
    case VectorChannel::Position:
      *out = t->position();
      break;
    case VectorChannel::LocalScale:
      *out = t->localScale();
      break;
    // Already handled above; listed so that the switch names each channel.
    case VectorChannel::Function:
      break;
  }
  return true;
}

bool Vector3Port::Write(Vector3 value) const {
  if (channel_ == VectorChannel::Function) {
    // Without a setter the value is dropped, yet the result is true: it tells that the target
    // exists, not that something was stored.
    if (set_) set_(value);
    return true;
  }
  Transform* t = FindTransform(transform_);
  if (!t) return false;
  switch (channel_) {
    case VectorChannel::LocalPosition:
      t->SetLocalPosition(value);
      break;
    case VectorChannel::Position:
      t->SetPosition(value);
      break;
    case VectorChannel::LocalScale:
      t->SetLocalScale(value);
      break;
    case VectorChannel::Function:
      break;
  }
  return true;
}

QuaternionPort QuaternionPort::Channel(const Transform& transform, RotationChannel channel) {
  QuaternionPort p;
  p.channel_ = channel;
  p.transform_ = transform.GetInstanceID();
  return p;
}

QuaternionPort QuaternionPort::Functions(std::function<Quaternion()> get,
                                         std::function<void(Quaternion)> set) {
  QuaternionPort p;
  p.get_ = std::move(get);
  p.set_ = std::move(set);
  return p;
}

bool QuaternionPort::Read(Quaternion* out) const {
  if (channel_ == RotationChannel::Function) {
    *out = get_ ? get_() : Quaternion{};
    return true;
  }
  const Transform* t = FindTransform(transform_);
  if (!t) return false;
  *out = channel_ == RotationChannel::LocalRotation ? t->localRotation() : t->rotation();
  return true;
}

bool QuaternionPort::Write(Quaternion value) const {
  if (channel_ == RotationChannel::Function) {
    if (set_) set_(value);
    return true;
  }
  Transform* t = FindTransform(transform_);
  if (!t) return false;
  // Any channel other than LocalRotation is taken as Rotation, here and in Read, so a new
  // enumerator needs its own branch in both.
  if (channel_ == RotationChannel::LocalRotation) {
    t->SetLocalRotation(value);
  } else {
    t->SetRotation(value);
  }
  return true;
}

bool QuaternionPort::ReadPosition(Vector3* out) const {
  // A function port has no transform to ask.
  if (channel_ == RotationChannel::Function) return false;
  const Transform* t = FindTransform(transform_);
  if (!t) return false;
  *out = t->position();
  return true;
}

}  // namespace engine::detail
