/*
 * Keeps a screen-space plate over a point in the world. On each LateTick NamePlateUI projects the
 * point through the manager's camera, hides the body if the point is out of range or view, and
 * otherwise places and scales the plate. NamePlateFP is the followed side: it holds the text and
 * passes it to the plate it gets from Follower().
 */
#include "kodo/gui/ui/name_plate.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/platform/screen.h"

namespace KodoExtension::UI {

namespace {
// A plate whose anchor is just off an edge still shows its overhanging part.
constexpr float kViewportSlack = 0.1f;
}  // namespace

// Full size up to referenceDistance, then shrinking in inverse proportion. With scales 0.5 to 1
// and a reference of 10, distance 16 gives 0.625, and 40 gives 0.25, raised to 0.5. Sorting the
// limits keeps std::clamp valid if they are set the wrong way round.
float NamePlateUI::ScaleAt(float distance) const {
  const float lo = std::min(minScale, maxScale), hi = std::max(minScale, maxScale);
  if (!(distance > referenceDistance) || !(referenceDistance > 0)) return hi;
  return std::clamp(hi * referenceDistance / distance, lo, hi);
}

void NamePlateUI::SetLabel(const std::string& text) {
  if (engine::ui::Text* t = label.Get()) t->SetText(text);
}

void NamePlateUI::Show(bool on) {
  // Acts only on a change, so LateTick can call it every frame.
  if (shown_ == on) return;
  shown_ = on;
  if (engine::SceneObject* b = body.Get()) b->SetActive(on);
}

void NamePlateUI::LateTick() {
  TransformFollowerManager* manager = TransformFollowerManager::Ins();
  engine::Camera* camera = manager ? manager->WorldCamera() : nullptr;
  engine::ui::RectTransform* space = parent.Get();
  engine::ui::RectTransform* own = rect.Get();
  const engine::Transform* followed = target.Get();
  if (!camera || !space || !own || (!followed && !notFollowByTransform)) {
    Show(false);
    return;
  }
  const engine::Vector3 world = (notFollowByTransform ? targetPosition : followed->position()) + offset;
  const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
  const float distance = (world - camera->transform().position()).Magnitude();
  const bool onScreen = viewport.x > -kViewportSlack && viewport.x < 1 + kViewportSlack &&
                        viewport.y > -kViewportSlack && viewport.y < 1 + kViewportSlack;
  // A point behind the camera can still project inside the view, so depth is tested as well. The
  // negated comparisons also hide the plate when a value is NaN.
  if (!(viewport.z > camera->nearClipPlane) || !(distance <= hideDistance) || distance < nearDistance ||
      !onScreen) {
    Show(false);
    return;
  }
  Show(true);
  // Viewport fractions to pixels: 0.5 on a screen 1080 wide gives 540.
  const engine::Vector2 screen{viewport.x * static_cast<float>(engine::Screen::width()),
                               viewport.y * static_cast<float>(engine::Screen::height())};
  engine::Vector2 local{};
  space->ScreenPointToLocalPoint(screen, local);
  targetAnchorPos = local;
  own->SetAnchoredPosition(local);
  const float s = ScaleAt(distance);
  if (transform().localScale().x != s) transform().SetLocalScale({s, s, 1});
}

void NamePlateFP::SetText(const std::string& name) {
  text = name;
  Refresh();
}

void NamePlateFP::OnEnable() {
  UIFollowPoint::OnEnable();
  // With no text yet, enabling asks for no plate; SetText does that later.
  if (!text.empty()) Refresh();
}

void NamePlateFP::Refresh() {
  // Tested before the active check, so a hidden name gives up its plate even while the object is
  // disabled.
  if (!shown) {
    DestroyFollower();
    return;
  }
  // A rider waiting in its pool gets its plate when it shows.
  if (!isActiveAndEnabled()) return;
  if (NamePlateUI* plate = Follower()) plate->SetLabel(text);
}

}  // namespace KodoExtension::UI
