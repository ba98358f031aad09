#pragma once
// Operations on the scene objects behind lists of components (or of scene objects themselves).
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace KodoExtension {

class SceneObjectExtension {
 public:
  /// Activates or deactivates the scene object of every element (null elements are skipped).
  template <class Range>
  static void SetActive(const Range& sequence, bool isActive) {
    for (auto* element : sequence) {
      if (engine::SceneObject* object = SceneObjectOf(element)) object->SetActive(isActive);
    }
  }

  /// A routine that activates the scene objects one after another, waiting `time` seconds of game time
  /// after each one (also after the last). Objects destroyed meanwhile are skipped. Start it on a
  /// component that stays active for the whole run.
  template <class T>
  static engine::Routine IEActive(std::vector<T*> list, float time) {
    std::vector<engine::Ref<engine::SceneObject>> objects;
    objects.reserve(list.size());
    for (T* element : list) objects.emplace_back(SceneObjectOf(element));
    return ActivateInTurn(std::move(objects), time);
  }

  /// The object's component of type T, or a new one when it has none. A null object is logged.
  template <class T>
  static T* AddUniqueComponent(engine::SceneObject* obj) {
    static_assert(std::is_base_of_v<engine::Component, T>, "AddUniqueComponent needs a Component");
    if (!obj) {
      engine::Log::Error("SceneObjectExtension::AddUniqueComponent: no scene object given");
      return nullptr;
    }
    if (T* existing = obj->GetComponent<T>()) return existing;
    return obj->AddComponent<T>();
  }

 private:
  static engine::SceneObject* SceneObjectOf(engine::SceneObject* object) { return object; }
  static engine::SceneObject* SceneObjectOf(const engine::Component* component) {
    return component ? &component->sceneObject() : nullptr;
  }

  static engine::Routine ActivateInTurn(std::vector<engine::Ref<engine::SceneObject>> objects, float time);
};

}  // namespace KodoExtension
