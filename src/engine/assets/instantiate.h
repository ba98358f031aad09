#pragma once
// Copies of object trees: templates (prototypes owned by the resource cache) or live objects.
// The copy gets every reflected field of every component; references that point inside the
// copied tree are redirected to the copy, references outside it are kept.
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

/// Copies `original` with its subtree into the scene, under `parent` (keeping the original's local
/// placement) or at the root. Copies are named "<name>(Clone)". Returns the copy's root, or nullptr
/// when there is no running scene.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
/// As above at a world position and rotation (at the root).
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation);

/// Copies the object holding `component` and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, SceneObject* parent = nullptr) {
  const SceneObject& original = component.sceneObject();
  SceneObject* copy = Instantiate(original, parent);
  if (!copy) return nullptr;
  // Same position in the component list: the copy has the same components in the same order.
  const auto& from = original.components();
  const auto& to = copy->components();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == &component) return dynamic_cast<T*>(to[i].get());
  }
  return copy->GetComponent<T>();
}

/// A detached copy (not in the scene, no hooks): the template loader builds prototypes with it.
std::unique_ptr<SceneObject> ClonePrototype(const SceneObject& original);

}  // namespace engine
