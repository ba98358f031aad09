#include "engine/core/scene.h"

#include <cassert>
#include <iterator>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

void CollectActive(SceneObject& o, std::vector<InstanceId>& out) {
  if (!o.activeInHierarchy()) return;
  out.push_back(o.GetInstanceID());
  for (const auto& child : o.children()) CollectActive(*child, out);
}

// After a deactivation the flags already read false; the objects that were active are those whose
// own flag is set along the path.
void CollectWasActive(SceneObject& o, std::vector<SceneObject*>& out, bool isRoot) {
  if (!isRoot && !o.activeSelf()) return;
  out.push_back(&o);
  for (const auto& child : o.children()) CollectWasActive(*child, out, false);
}

void StopRoutinesOf(Component& c) {
  if (Runtime* rt = Runtime::Current()) rt->routines().StopAllOwnedBy(c.GetInstanceID());
}

}  // namespace

Scene::~Scene() { Clear(); }

void Scene::Clear() {
  FlushDestroyed();
  while (!roots_.empty()) DestroyObjectNow(*roots_.back());
  pendingStart_.clear();
}

SceneObject* Scene::Find(std::string_view name) const {
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->name() == name) return o;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void Scene::FindWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  std::vector<SceneObject*> stack;
  for (const auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->CompareTag(tag)) out.push_back(o);
    for (const auto& child : o->children()) stack.push_back(child.get());
  }
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) { roots_.push_back(std::move(object)); }

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* object) {
  // From the back, as for children: the newest roots come and go most.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    if (it->get() == object) {
      auto owned = std::move(*it);
      roots_.erase(std::next(it).base());
      return owned;
    }
  }
  return nullptr;
}

void Scene::ActivateRoots(SceneObject* const* roots, std::size_t count) {
  // Shared as a stack: a hook that activates another tree works above this call's entries and takes
  // its own off again before returning.
  std::vector<InstanceId>& objects = activating_;
  const std::size_t base = objects.size();
  for (std::size_t r = 0; r < count; ++r) CollectActive(*roots[r], objects);
  const std::size_t end = objects.size();
  // Every creation hook of the tree runs before any enable hook.
  for (std::size_t k = base; k < end; ++k) {
    const InstanceId id = objects[k];
    auto* o = static_cast<SceneObject*>(Object::Find(id));
    if (!o || !o->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      if (c.created_ || c.destroyQueued_) continue;
      c.created_ = true;
      c.OnCreate();
      if (!Object::Find(id)) break;
    }
  }
  for (std::size_t k = base; k < end; ++k) {
    const InstanceId id = objects[k];
    auto* o = static_cast<SceneObject*>(Object::Find(id));
    if (!o || !o->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      if (c.created_ && c.enabled_ && !c.destroyQueued_) Enable(c);
      if (!Object::Find(id) || !o->activeInHierarchy()) break;
    }
  }
  objects.resize(base);
}

void Scene::DeactivateTree(SceneObject& root) {
  // Shared as a stack: a disable hook that deactivates another tree works above this call's entries
  // and takes its own off again before returning.
  std::vector<SceneObject*>& objects = deactivating_;
  const std::size_t base = objects.size();
  CollectWasActive(root, objects, true);
  const std::size_t end = objects.size();
  for (std::size_t k = base; k < end; ++k) {
    SceneObject* o = objects[k];
    for (std::size_t i = 0; i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      Disable(c);
      if (c.routineCount_ > 0) StopRoutinesOf(c);
    }
  }
  objects.resize(base);
}

void Scene::CreateAndEnable(Component& c) {
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (c.enabled_ && c.sceneObject().activeInHierarchy() && !c.destroyQueued_) Enable(c);
}

void Scene::Enable(Component& c) {
  if (c.running_) return;
  c.running_ = true;
  c.OnEnable();
  if (!c.running_) return;  // disabled itself
  if (c.started_) {
    StartTicks(c);
  } else if (!c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStart_.push_back(c.GetInstanceID());
  }
}

void Scene::Disable(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  frame_.Remove(&c);
  late_.Remove(&c);
  physics_.Remove(&c);
  c.tickOrder_ = 0;
  c.OnDisable();
}

void Scene::StartTicks(Component& c) {
  c.tickOrder_ = ++tickOrder_;
  if (!c.ticking_) return;
  if (c.tickMask_ & kTickFrame) frame_.Add(&c);
  if (c.tickMask_ & kTickLate) late_.Add(&c);
  if (c.tickMask_ & kTickPhysics) physics_.Add(&c);
}

void Scene::TickingChanged(Component& c) {
  if (!c.running_ || c.tickOrder_ == 0) return;  // not ticking yet: its start decides
  if (c.ticking_) {
    if (c.tickMask_ & kTickFrame) frame_.Insert(&c);
    if (c.tickMask_ & kTickLate) late_.Insert(&c);
    if (c.tickMask_ & kTickPhysics) physics_.Insert(&c);
  } else {
    frame_.Remove(&c);
    late_.Remove(&c);
    physics_.Remove(&c);
  }
}

void Scene::RunPendingStarts() {
  // Components enabled by a first-frame hook start in the same pass; the bound only stops a
  // component that re-creates itself from its own first-frame hook forever.
  for (int pass = 0; pass < 64 && !pendingStart_.empty(); ++pass) {
    std::vector<InstanceId> batch = std::move(spareStarts_);
    batch.clear();
    batch.swap(pendingStart_);
    for (InstanceId id : batch) {
      auto* c = static_cast<Component*>(Object::Find(id));
      if (!c) continue;
      c->pendingStart_ = false;
      if (!c->running_ || c->started_) continue;
      c->started_ = true;
      ++walking_;
      c->OnFirstFrame();
      --walking_;
      if (Object::Find(id) && c->running_) StartTicks(*c);
    }
    batch.clear();
    spareStarts_ = std::move(batch);
  }
}

void Scene::QueueDestroy(Object* object) {
  if (!object) return;
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->destroyQueued_) return;
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroy: a transform cannot be destroyed on its own; destroy its scene object (" +
                 c->name() + ")");
      return;
    }
    c->destroyQueued_ = true;
  } else if (auto* o = dynamic_cast<SceneObject*>(object)) {
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
  }
  destroyQueue_.push_back(object->GetInstanceID());
}

void Scene::FlushDestroyed() {
  // OnDestroy hooks may queue more.
  while (!destroyQueue_.empty()) {
    std::vector<InstanceId> batch = std::move(spareDestroys_);
    batch.clear();
    batch.swap(destroyQueue_);
    for (InstanceId id : batch) {
      if (Object* o = Object::Find(id)) DestroyNow(o);
    }
    batch.clear();
    spareDestroys_ = std::move(batch);
  }
}

void Scene::DestroyNow(Object* object) {
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) return;
    DestroyComponentNow(*c);
  } else if (auto* o = dynamic_cast<SceneObject*>(object)) {
    DestroyObjectNow(*o);
  }
}

void Scene::DestroyComponentNow(Component& c) {
  const InstanceId id = c.GetInstanceID();
  Disable(c);
  if (c.routineCount_ > 0) StopRoutinesOf(c);
  if (c.created_) {
    c.created_ = false;
    c.OnDestroy();
  }
  if (!Object::Find(id)) return;
  auto& list = c.sceneObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      list.erase(it);
      return;
    }
  }
}

void Scene::TearDown(SceneObject& o) {
  o.destroyQueued_ = true;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    c.destroyQueued_ = true;
    Disable(c);
    if (c.routineCount_ > 0) StopRoutinesOf(c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) TearDown(*o.children_[i]);
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.created_) {
      c.created_ = false;
      c.OnDestroy();
    }
  }
}

void Scene::DestroyObjectNow(SceneObject& o) {
  const InstanceId id = o.GetInstanceID();
  TearDown(o);
  if (!Object::Find(id)) return;
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* p = o.parent_) {
    // From the back: a parent emptied last child first (a world torn down in slices) then costs O(1)
    // a child instead of a walk and a shift of the whole list.
    auto& list = p->children_;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->get() == &o) {
        owned = std::move(*it);
        list.erase(std::next(it).base());
        break;
      }
    }
  } else {
    owned = ReleaseRoot(&o);
  }
  // `owned` is empty for a prototype root: its owner frees it.
}

}  // namespace engine
