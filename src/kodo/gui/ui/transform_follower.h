#pragma once
// UI elements that stay over a point of the 3D world (names above riders): a follower (from the
// pool, under the manager's parent) is placed each late tick where its target shows on screen.
#include "engine/assets/asset_ref.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "kodo/core/singleton.h"
#include "kodo/pool/pool_objects.h"
#include "kodo/pool/recyclable_object.h"

namespace engine {
class Camera;
}

namespace KodoExtension::UI {

class TransformFollowerUI;

class TransformFollowerManager : public Singleton<TransformFollowerManager> {
 public:
  engine::Ref<engine::ui::RectTransform> worldFollowerParent;
  engine::Ref<engine::ui::Canvas> mainCavas;

  /// The world position as a local point of `parent`, through the world camera (the main camera,
  /// found on first need).
  engine::Vector2 GetAnchorPos(const engine::ui::RectTransform& parent, engine::Vector3 worldPosition);
  engine::Vector3 GetWorldPos(const engine::ui::RectTransform& parent, engine::Vector3 worldPosition);
  /// The camera positions are computed through (the main camera, found on first need), or nullptr.
  engine::Camera* WorldCamera() { return Camera(); }

  /// A follower of `followerTemplate` over `target`, placed at once.
  template <class T>
  T* SpawnControlPositionUI(const T* followerTemplate, engine::Transform* target) {
    engine::ui::RectTransform* parent = worldFollowerParent.Get();
    PoolObjects* pool = PoolObjects::Ins();
    if (!followerTemplate || !parent || !pool) return nullptr;
    T* follower = pool->Spawn(followerTemplate, &parent->transform());
    if (!follower) return nullptr;
    follower->SetFollowTarget(target).SetParent(parent).ResetTransform().ResetPos();
    return follower;
  }

  static void Reflect(engine::TypeBuilder<TransformFollowerManager>& t) {
    t.Field("worldFollowerParent", &TransformFollowerManager::worldFollowerParent)
        .Field("mainCavas", &TransformFollowerManager::mainCavas);
  }

 private:
  engine::Camera* Camera();
  engine::Ref<engine::Camera> mCamera_;
};

class TransformFollowerUI : public RecyclableObject {
 public:
  /// Follow the position captured when the target was set, not the moving target.
  bool notFollowByTransform = false;
  engine::Ref<engine::ui::RectTransform> rect;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::ui::RectTransform> parent;
  engine::Vector2 targetAnchorPos{};
  engine::Vector3 targetPosition{};

  void OnCreate() override;
  void OnFirstFrame() override;
  void LateTick() override;

  TransformFollowerUI& SetFollowTarget(engine::Transform* followed);
  TransformFollowerUI& SetParent(engine::ui::RectTransform* space);
  TransformFollowerUI& ResetTransform();
  TransformFollowerUI& ResetPos();
  void ScaleUp();
  void ScaleDown();
  /// Degrees of the direction's x and y from the x axis.
  static float GetRightZAngle(engine::Vector3 direction);

  static void Reflect(engine::TypeBuilder<TransformFollowerUI>& t) {
    RecyclableObject::Reflect(t);
    t.Field("notFollowByTransform", &TransformFollowerUI::notFollowByTransform);
  }

 private:
  engine::Vector2 Position();
  engine::Tween tween_;
};

/// On the world object to mark; its follower lives and hides with it.
template <class T>
class UIFollowPoint : public engine::Component {
 public:
  engine::AssetRef<T> followerTemplate;

  T* Follower() {
    if (!spawnedFollower_) Spawn();
    return spawnedFollower_.Get();
  }
  void RespawnFollower() {
    if (T* f = spawnedFollower_.Get()) f->Recycle();
    spawnedFollower_ = {};
    Spawn();
  }
  void DestroyFollower() {
    if (T* f = spawnedFollower_.Get()) f->Recycle();
    spawnedFollower_ = {};
  }
  void OnEnable() override {
    if (T* f = spawnedFollower_.Get()) f->sceneObject().SetActive(true);
  }
  void OnDisable() override {
    if (T* f = spawnedFollower_.Get()) f->sceneObject().SetActive(false);
  }
  void OnDestroy() override {
    if (T* f = spawnedFollower_.Get()) engine::SceneObject::Destroy(&f->sceneObject());
  }

  template <class D>
  static void Reflect(engine::TypeBuilder<D>& t) {
    t.Field("followerTemplate", &D::followerTemplate);
  }

 private:
  void Spawn() {
    TransformFollowerManager* manager = TransformFollowerManager::Ins();
    if (!manager) return;
    spawnedFollower_ = manager->SpawnControlPositionUI(followerTemplate.Get(), &transform());
  }
  engine::Ref<T> spawnedFollower_;
};

class BasicFP : public UIFollowPoint<TransformFollowerUI> {
 public:
  static void Reflect(engine::TypeBuilder<BasicFP>& t) { UIFollowPoint::Reflect(t); }
};

}  // namespace KodoExtension::UI
