#pragma once
// Object identity. Every scene object, component and loaded asset has an instance id that
// encodes a slot and a generation: once the object is gone its id (and every Ref holding it)
// reads as absent, even when the slot has been reused.
#include <cstdint>
#include <string>

namespace engine {

using InstanceId = std::int64_t;  // 0 means none

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  InstanceId GetInstanceID() const { return id_; }

  /// The live object with this id, or nullptr. Inline: every Ref reads through it, many times a frame.
  static Object* Find(InstanceId id);
  /// Number of live objects (diagnostics and leak tests).
  static std::size_t LiveCount();

 private:
  InstanceId id_;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The id table's storage as of its last growth (object.cpp keeps them current).
inline const ObjectSlot* objectSlots = nullptr;
inline std::uint32_t objectSlotCount = 0;
}  // namespace detail

inline Object* Object::Find(InstanceId id) {
  if (id <= 0) return nullptr;
  const auto index = static_cast<std::uint32_t>(static_cast<std::uint64_t>(id) & 0xffffffffu);
  const auto generation = static_cast<std::uint32_t>(static_cast<std::uint64_t>(id) >> 32);
  if (index >= detail::objectSlotCount) return nullptr;
  const detail::ObjectSlot& slot = detail::objectSlots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

/// Weak reference to an object: reads as nullptr once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->GetInstanceID() : 0) {}  // NOLINT

  T* Get() const { return id_ ? static_cast<T*>(Object::Find(id_)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  InstanceId id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  InstanceId id_ = 0;
};

}  // namespace engine
