#pragma once
// Lookups over the whole running scene. They walk every object, so keep them out of ticks:
// set-up code uses them once and keeps a Ref.
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

/// The first component of type T in the scene, depth-first from the roots in order. Components
/// whose creation hook has not run yet are found too (set-up code may look for a manager that is
/// created after it).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  for (const auto& root : rt->scene().roots()) {
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  for (const auto& root : rt->scene().roots()) root->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
