#pragma once
// A scene object: name, tag, layer, active flag, a transform and components. Parents own
// their children; the scene owns the roots; a template owns its prototype tree (which never
// runs lifecycle hooks).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class Transform;
class Scene;

class SceneObject final : public Object {
 public:
  /// A new active object at the root of the current scene (or under `parent`, local placement zero).
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  /// A detached object outside the scene, for templates. Its hooks never run.
  static std::unique_ptr<SceneObject> CreatePrototype(std::string name);

  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// True for objects in the running scene, false for template prototypes.
  bool inScene() const { return inScene_; }
  /// Kept across scene loads (the game has one scene, so this is a marker only).
  bool surviveSceneLoads() const { return surviveSceneLoads_; }
  void MarkSurviveSceneLoads() { surviveSceneLoads_ = true; }

  Transform& transform() const { return *transform_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  /// Room for `count` children, for an object that gets a child on a warm frame (a slot a pooled copy
  /// is placed under), so that placing it allocates nothing.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  SceneObject* root();

  template <class T, class... A>
  T* AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Adds an already built component (the template loader's path). `tickMask` says which per-frame
  /// hooks it overrides.
  Component* AttachComponent(std::unique_ptr<Component> component, std::uint8_t tickMask);

  /// Moves a detached tree (built by a template loader) into the scene under `parent` (or at the
  /// root), keeping its local placement, and runs the creation and enable hooks of what is active.
  static SceneObject* AddToScene(std::unique_ptr<SceneObject> tree, SceneObject* parent);
  /// Several detached trees at the root at once (a scene load): all creation hooks of all of them
  /// run before any enable hook.
  static void AddRootsToScene(std::vector<std::unique_ptr<SceneObject>> trees);
  /// Takes the children out of a detached object.
  std::vector<std::unique_ptr<SceneObject>> ReleasePrototypeChildren();
  /// Adds a detached child under a detached (template) object, while a tree is being built.
  void AdoptPrototypeChild(std::unique_ptr<SceneObject> child);

  /// Asks for destruction at the end of the frame (a component or a scene object, with its subtree).
  static void Destroy(Object* object);
  /// Destroys at once. Not allowed while the scene iterates; use Destroy from hooks.
  static void DestroyImmediate(Object* object);
  bool destroyQueued() const { return destroyQueued_; }

 private:
  friend class Transform;
  friend class Scene;

  SceneObject(std::string name, bool inScene);
  void SetParentInternal(SceneObject* newParent, int siblingIndex);
  void RefreshActive(bool parentActive);
  void MarkInScene();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool inScene_ = false;
  bool surviveSceneLoads_ = false;
  bool destroyQueued_ = false;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace engine

#include "engine/core/scene_object_inl.h"
