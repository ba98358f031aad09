/*
 * Keeps UI elements over points of the 3D world. The manager takes a world position through the
 * camera's viewport to screen pixels and on to a local point of the parent rectangle. Each
 * follower asks it for that point at every late tick and makes it its anchored position, so target
 * and parent must be set for a follower to track anything.
 */
#include "kodo/gui/ui/transform_follower.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/tween/transform_tweens.h"

namespace KodoExtension::UI {

// Looks the main camera up again whenever the reference is empty. The result can still be nullptr,
// which callers have to check.
engine::Camera* TransformFollowerManager::Camera() {
  if (!mCamera_) {
    engine::Log::Info("Get cam");
    mCamera_ = engine::Camera::main();
  }
  return mCamera_.Get();
}

engine::Vector2 TransformFollowerManager::GetAnchorPos(const engine::ui::RectTransform& parent,
                                                       engine::Vector3 worldPosition) {
  engine::Camera* camera = Camera();
  if (!camera) return {};
  // Viewport coordinates run from 0 to 1 across the view: (0.5, 0.25) on a 1080 by 1920 screen
  // becomes pixel (540, 480).
  const engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
  // Canvases here are screen overlays: world units are screen pixels, so no camera takes part.
  const engine::Vector2 screen{viewport.x * static_cast<float>(engine::Screen::width()),
                               viewport.y * static_cast<float>(engine::Screen::height())};
  engine::Vector2 local{};
  parent.ScreenPointToLocalPoint(screen, local);
  return local;
}

engine::Vector3 TransformFollowerManager::GetWorldPos(const engine::ui::RectTransform& parent,
                                                      engine::Vector3 worldPosition) {
  const engine::Vector2 local = GetAnchorPos(parent, worldPosition);
  return parent.transform().position() + engine::Vector3{local.x, local.y, 0};
}

void TransformFollowerUI::OnCreate() {
  RecyclableObject::OnCreate();
  rect = sceneObject().GetComponent<engine::ui::RectTransform>();
}

void TransformFollowerUI::OnFirstFrame() {
  // A parent given through SetParent wins; the hierarchy is used only when there is none.
  if (!parent)
    if (engine::SceneObject* p = sceneObject().parent())
      parent = p->GetComponent<engine::ui::RectTransform>();
}

// The position is captured here for notFollowByTransform. A null target leaves the earlier capture
// in place.
TransformFollowerUI& TransformFollowerUI::SetFollowTarget(engine::Transform* followed) {
  target = followed;
  if (followed) targetPosition = followed->position();
  return *this;
}

TransformFollowerUI& TransformFollowerUI::SetParent(engine::ui::RectTransform* space) {
  parent = space;
  return *this;
}

// A follower taken from the pool may still carry rotation or scale from its last use.
TransformFollowerUI& TransformFollowerUI::ResetTransform() {
  transform().SetLocalRotation(engine::Quaternion::Identity());
  transform().SetLocalScale({1, 1, 1});
  return *this;
}

// The captured position needs no living target. When the manager, the parent or a needed target is
// gone, the result is the fixed point (100, 100).
engine::Vector2 TransformFollowerUI::Position() {
  TransformFollowerManager* manager = TransformFollowerManager::Ins();
  engine::ui::RectTransform* space = parent.Get();
  if (manager && space) {
    if (notFollowByTransform) return manager->GetAnchorPos(*space, targetPosition);
    if (engine::Transform* t = target.Get()) return manager->GetAnchorPos(*space, t->position());
  }
  return {100, 100};
}

TransformFollowerUI& TransformFollowerUI::ResetPos() {
  targetAnchorPos = Position();
  if (engine::ui::RectTransform* r = rect.Get()) r->SetAnchoredPosition(targetAnchorPos);
  return *this;
}

void TransformFollowerUI::LateTick() { ResetPos(); }

void TransformFollowerUI::ScaleUp() {
  // Ends the running tween first, so that two do not drive the same scale.
  tween_.Kill();
  tween_ = engine::Tweens::Scale(&transform(), 1.3f, 0.2f).SetEase(engine::Ease::InOutSine);
}

void TransformFollowerUI::ScaleDown() {
  tween_.Kill();
  tween_ = engine::Tweens::Scale(&transform(), 1.0f, 0.2f).SetEase(engine::Ease::InOutSine);
}

float TransformFollowerUI::GetRightZAngle(engine::Vector3 direction) {
  // The factor is 180 / pi: direction (0, 1) gives 90 degrees and (0, -1) gives -90.
  return std::atan2(direction.y, direction.x) * 57.29578f;
}

}  // namespace KodoExtension::UI
