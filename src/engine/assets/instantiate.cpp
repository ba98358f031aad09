/*
 * Copies an object tree in two passes. CloneNode builds the new objects and components depth
 * first, records each original's id with its copy in a CloneMap, and queues a PendingCopy for each
 * component it makes. CloneTree then copies the reflected fields, using the finished map to
 * redirect references. The public functions differ in the root's name, its placement and whether
 * the result enters the scene.
 */
#include "engine/assets/instantiate.h"

#include <set>
#include <typeindex>

#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

struct PendingCopy {
  Component* dst;
  const Component* src;
  const TypeInfo* info;
};

void WarnUncopyable(const Component& c) {
  static std::set<std::type_index> warned;
  // Once per class, not per object, or copying many objects would repeat the line.
  if (warned.insert(typeid(c)).second) {
    Log::Error(std::string("Instantiate: component class ") + typeid(c).name() + " on " + c.name() +
               " is not registered, so copies leave it out");
  }
}

std::unique_ptr<SceneObject> CloneNode(const SceneObject& src, std::string name, CloneMap& map,
                                       std::vector<PendingCopy>& pending) {
  auto o = SceneObject::CreatePrototype(std::move(name));
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  o->SetActive(src.activeSelf());
  const Transform& st = src.transform();
  Transform& t = o->transform();
  t.SetLocalPosition(st.localPosition());
  t.SetLocalRotation(st.localRotation());
  t.SetLocalScale(st.localScale());
  map.map[src.GetInstanceID()] = o.get();
  // The transform is mapped as well, so references to it are redirected too.
  map.map[st.GetInstanceID()] = &t;
  const auto& comps = src.components();
  // Index 0 is passed over; the new object already has its transform, filled in above.
  for (std::size_t i = 1; i < comps.size(); ++i) {
    const Component& c = *comps[i];
    if (c.sceneObject().destroyQueued()) continue;
    const TypeInfo* info = TypeRegistry::Find(typeid(c));
    if (!info || !info->makeComponent) {
      WarnUncopyable(c);
      continue;
    }
    // Attached before SetEnabled, which needs its object.
    Component* raw = o->AttachComponent(info->makeComponent(), info->tickMask);
    raw->SetEnabled(c.enabled());
    map.map[c.GetInstanceID()] = raw;
    pending.push_back({raw, &c, info});
  }
  for (const auto& child : src.children()) {
    // The child's whole subtree is left out with it.
    if (child->destroyQueued()) continue;
    o->AdoptPrototypeChild(CloneNode(*child, child->name(), map, pending));
  }
  return o;
}

std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, std::string rootName) {
  CloneMap map;
  std::vector<PendingCopy> pending;
  auto root = CloneNode(original, std::move(rootName), map, pending);
  // Fields last, once every object of the copy exists for references to land on.
  for (const PendingCopy& p : pending) {
    void* dst = p.info->self(p.dst);
    // self takes a mutable pointer, but its result is only used as const here.
    const void* src = p.info->self(const_cast<Component*>(p.src));
    for (const FieldInfo& f : p.info->fields) f.copy(dst, src, map);
  }
  return root;
}

}  // namespace

std::unique_ptr<SceneObject> ClonePrototype(const SceneObject& original) {
  return CloneTree(original, original.name());
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  // The copy is complete before it is attached, so `parent` may lie inside `original` without the
  // copy picking itself up.
  return SceneObject::AddToScene(CloneTree(original, original.name() + "(Clone)"), parent);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation) {
  auto tree = CloneTree(original, original.name() + "(Clone)");
  // Placed before it enters the scene. Without a parent, local and world placement are the same;
  // the scale stays the original's.
  tree->transform().SetLocalPosition(position);
  tree->transform().SetLocalRotation(rotation);
  return SceneObject::AddToScene(std::move(tree), nullptr);
}

}  // namespace engine
