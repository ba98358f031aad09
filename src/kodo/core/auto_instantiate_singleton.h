#pragma once
// Self-creating singleton: the first Ins() makes a scene object "[Kodo Extension] <class name>" that
// survives scene loads, holding the one T. Never placed in a scene by hand.
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace KodoExtension {

/// "[Kodo Extension] " + the class name of `type` without its namespaces.
std::string AutoSingletonObjectName(const std::type_info& type);

/// T is the derived class itself. Derived classes that override OnCreate or OnDestroy call these.
template <class T>
class AutoInstantiateSingletonKodo : public engine::Component {
 public:
  /// The instance, created first when there is none. Null only when no runtime is running (logged).
  static T* Ins() {
    if (T* existing = instance_.Get()) return existing;
    engine::SceneObject* object = engine::SceneObject::Create(AutoSingletonObjectName(typeid(T)));
    if (!object) return nullptr;
    T* created = object->AddComponent<T>();
    instance_ = created;
    object->MarkSurviveSceneLoads();
    return created;
  }

  // Registered already in the creation step, so a T that reaches Ins() while it is being created
  // gets itself rather than a second object.
  void OnCreate() override {
    if (!instance_) instance_ = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (instance_.Get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace KodoExtension
