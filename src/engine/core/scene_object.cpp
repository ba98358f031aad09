/*
 * Builds and rearranges the object tree and keeps the scene's lifecycle hooks in step with it. A
 * parent holds its children by unique_ptr and the scene holds the roots, so reparenting is a
 * transfer of ownership. Code that links a tree into the scene keeps one order: set the links,
 * mark the transforms changed, refresh the active flags, then ask the scene to run hooks. Objects
 * with inScene_ false share the flag logic, but no hooks are requested for them.
 */
#include "engine/core/scene_object.h"

#include <cassert>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

Scene* CurrentScene() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->scene() : nullptr;
}

}  // namespace

// The Transform goes in as the first component with its owner set directly, bypassing
// AttachComponent, so no tick mask or hook call is involved. transform_ only borrows it from
// components_.
SceneObject::SceneObject(std::string name, bool inScene) : name_(std::move(name)), inScene_(inScene) {
  auto t = std::make_unique<Transform>();
  t->sceneObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children first, then components, so a child never outlives the parent it points to.
  children_.clear();
  components_.clear();
}

// A parent that is not in the scene is ignored and the object becomes a root. No activation is
// requested, because the new object holds nothing but its Transform.
SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  Scene* scene = CurrentScene();
  if (!scene) {
    Log::Error("SceneObject::Create(" + name + "): no runtime is running");
    return nullptr;
  }
  std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name), true));
  SceneObject* o = owned.get();
  if (parent && parent->inScene_) {
    o->parent_ = parent;
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(owned));
  } else {
    scene->AdoptRoot(std::move(owned));
  }
  return o;
}

std::unique_ptr<SceneObject> SceneObject::CreatePrototype(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), false));
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Children keep their own layer. Setting the present layer again returns before the stamp moves or
// a watcher is told.
void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject " + name_ + ": layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  ++Transform::anyStamp_;
  transform_->Tell(TransformWatcher::Change::Layer);
}

// activeSelf_ is left alone, so a child switched off by itself stays off when its parent comes
// back, while a child with activeSelf_ true follows the parent both ways.
void SceneObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (const auto& child : children_) child->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  // The subtree's flags change before any hook runs, so hooks see a consistent hierarchy.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  // Under an inactive parent only activeSelf_ changes: the effective state was false and stays
  // false, so no hooks are due.
  if (!inScene_ || wasActive == activeInHierarchy_) return;
  Scene* scene = CurrentScene();
  if (!scene) return;
  if (activeInHierarchy_) {
    scene->ActivateTree(*this);
  } else {
    scene->DeactivateTree(*this);
  }
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t tickMask) {
  Component* c = component.get();
  c->sceneObject_ = this;
  c->tickMask_ = tickMask;
  components_.push_back(std::move(component));
  // The component is already linked and in components_, so its creation hook can use its owner and
  // find its siblings. On an inactive object the hooks wait until the scene activates the tree.
  if (inScene_ && activeInHierarchy_) {
    if (Scene* scene = CurrentScene()) scene->CreateAndEnable(*c);
  }
  return c;
}

// Refusals come before ownership is touched, so a refused move leaves the tree as it was;
// Transform::SetParent detects that by comparing parents afterwards.
void SceneObject::SetParentInternal(SceneObject* newParent, int siblingIndex) {
  if (newParent == parent_) {
    if (siblingIndex >= 0) transform_->SetSiblingIndex(siblingIndex);
    return;
  }
  // With A over B over C, moving A under C walks C, B, A and stops at A. Without this the subtree
  // would own itself and drop out of the scene.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent: " + name_ + " cannot become a child of its own descendant " + newParent->name_);
      return;
    }
  }
  // A detached root is held by a unique_ptr somewhere outside the tree, which cannot be taken over
  // from here.
  if (!parent_ && !inScene_) {
    Log::Error("SetParent: template object " + name_ + " has no scene owner; instantiate it instead");
    return;
  }
  if (newParent && !newParent->inScene_ && inScene_) {
    Log::Error("SetParent: " + name_ + " cannot move under the template object " + newParent->name_);
    return;
  }
  Scene* scene = CurrentScene();
  // Take ownership out of the old container.
  std::unique_ptr<SceneObject> owned;
  if (parent_) {
    auto& list = parent_->children_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == this) {
        owned = std::move(*it);
        list.erase(it);
        break;
      }
    }
  } else if (scene) {
    owned = scene->ReleaseRoot(this);
  }
  if (!owned) return;
  const bool wasActive = activeInHierarchy_;
  parent_ = newParent;
  if (newParent) {
    auto& list = newParent->children_;
    // With 3 children left in the list, index 1 inserts before the second, while -1 or 5 appends.
    const auto at = siblingIndex < 0 || siblingIndex > static_cast<int>(list.size())
                        ? list.end()
                        : list.begin() + siblingIndex;
    list.insert(at, std::move(owned));
  } else if (scene) {
    scene->AdoptRoot(std::move(owned));
  }
  // Must precede the hooks below, so that they do not read a world pose cached under the old
  // parent.
  transform_->Reparented();
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
  if (inScene_ && scene && wasActive != activeInHierarchy_) {
    if (activeInHierarchy_) {
      scene->ActivateTree(*this);
    } else {
      scene->DeactivateTree(*this);
    }
  }
}

void SceneObject::MarkInScene() {
  inScene_ = true;
  for (const auto& child : children_) child->MarkInScene();
}

// The tree is taken by value, so it is destroyed on return when there is no scene to receive it.
SceneObject* SceneObject::AddToScene(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  Scene* scene = CurrentScene();
  if (!tree || !scene) return nullptr;
  SceneObject* o = tree.get();
  o->MarkInScene();
  if (parent && parent->inScene_) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(tree));
  } else {
    o->parent_ = nullptr;
    scene->AdoptRoot(std::move(tree));
  }
  o->transform_->Reparented();
  o->RefreshActive(o->parent_ ? o->parent_->activeInHierarchy_ : true);
  if (o->activeInHierarchy_) scene->ActivateTree(*o);
  return o;
}

// Activation waits until the last tree is adopted, so a hook in the first tree can already find
// objects in the last. Entries must not be null.
void SceneObject::AddRootsToScene(std::vector<std::unique_ptr<SceneObject>> trees) {
  Scene* scene = CurrentScene();
  if (!scene) return;
  std::vector<SceneObject*> active;
  for (auto& tree : trees) {
    SceneObject* o = tree.get();
    o->MarkInScene();
    o->parent_ = nullptr;
    o->transform_->Reparented();
    o->RefreshActive(true);
    // The move transfers ownership, not the object, so `o` stays valid.
    scene->AdoptRoot(std::move(tree));
    if (o->activeInHierarchy_) active.push_back(o);
  }
  scene->ActivateTrees(active);
}

// The released children keep their old activeInHierarchy_ until they are adopted or added to the
// scene, which refreshes it.
std::vector<std::unique_ptr<SceneObject>> SceneObject::ReleasePrototypeChildren() {
  assert(!inScene_);
  std::vector<std::unique_ptr<SceneObject>> out;
  out.swap(children_);
  for (auto& c : out) {
    c->parent_ = nullptr;
    c->transform_->MarkStale();  // templates have no watchers
  }
  return out;
}

void SceneObject::AdoptPrototypeChild(std::unique_ptr<SceneObject> child) {
  assert(!inScene_ && !child->inScene_);
  child->parent_ = this;
  child->transform_->MarkStale();  // templates have no watchers
  child->RefreshActive(activeInHierarchy_);
  children_.push_back(std::move(child));
}

void SceneObject::Destroy(Object* object) {
  if (!object) return;
  if (Scene* scene = CurrentScene()) {
    scene->QueueDestroy(object);
  } else {
    Log::Error("Destroy: no runtime is running");
  }
}

void SceneObject::DestroyImmediate(Object* object) {
  if (!object) return;
  Scene* scene = CurrentScene();
  if (!scene) return;
  // The assert vanishes when NDEBUG is defined, so callers must keep this rule themselves.
  assert(!scene->walking() && "DestroyImmediate during a tick; use Destroy");
  scene->DestroyNow(object);
}

}  // namespace engine
