#pragma once
// Scene singleton: a manager placed in the scene that registers itself when the engine creates it.
// Ins() never creates anything; before registration (or once the instance is destroyed) it is null.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace KodoExtension {

/// T is the derived class itself. Derived classes set themselves up in SetUp(), which runs in the
/// creation step right after registration, and call this OnDestroy when they override it.
template <class T>
class Singleton : public engine::Component {
 public:
  /// The registered instance, or nullptr.
  static T* Ins() { return instance_.Get(); }

  virtual void SetUp() {}

  // A second component of the same class replaces the first: the last one created wins.
  void OnCreate() final {
    instance_ = static_cast<T*>(this);
    SetUp();
  }
  void OnDestroy() override {
    if (instance_.Get() == this) instance_ = nullptr;
  }

 private:
  // Held by id: it reads as absent once the component is gone, also across runtimes.
  static inline engine::Ref<T> instance_;
};

}  // namespace KodoExtension
