/*
 * Adds components and looks them up by type. Searches use dynamic_cast, so T may also be a base
 * class or interface, and they pass over components whose destroyQueued_ is set. The tree searches
 * build on the single-object ones, going down through children_ or up through parent_.
 */
#pragma once
// Template members of SceneObject.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

// On an active scene object the creation and enable hooks run inside this call, before the caller
// gets the pointer; fields set afterwards come too late for them.
template <class T, class... A>
T* SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto component = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = component.get();
  AttachComponent(std::move(component), TickMaskOf<T>());
  return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

// Appends to `out` without clearing it.
template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // Cuts off the whole branch, since nothing below an inactive object is active in the hierarchy.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

// Starts with this object itself and ignores active flags on the way up.
template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
