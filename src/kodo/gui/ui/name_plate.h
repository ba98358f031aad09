#pragma once
// Names over riders on the screen: a follower placed a little above its rider's head, as large as a
// near rider's and smaller with distance down to a floor, and hidden behind the camera, far away or
// off screen or between the camera and the player. The rider carries a NamePlateFP; its plate comes from the
// pool.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "kodo/gui/ui/transform_follower.h"

namespace KodoExtension::UI {

class NamePlateUI : public TransformFollowerUI {
 public:
  engine::Ref<engine::ui::Text> label;
  /// What shows; switched off while hidden, so the plate itself keeps following.
  engine::Ref<engine::SceneObject> body;
  /// World metres from the rider's origin to the plate's anchor (above the head).
  engine::Vector3 offset{0, 2.3f, 0};
  /// At this distance and nearer the plate is at `maxScale`; farther it shrinks with the distance.
  float referenceDistance = 8;
  float minScale = 0.5f;
  float maxScale = 1;
  /// Farther than this (metres from the camera) the plate hides.
  float hideDistance = 60;
  /// Nearer than this the rider is between the camera and the one it follows: his plate would sit
  /// over the road ahead, so it hides.
  float nearDistance = 0;

  /// The plate's scale for a rider `distance` metres from the camera.
  float ScaleAt(float distance) const;
  bool IsShown() const { return shown_; }
  void SetLabel(const std::string& text);

  void LateTick() override;

  static void Reflect(engine::TypeBuilder<NamePlateUI>& t) {
    t.Base<TransformFollowerUI>();
    t.Field("label", &NamePlateUI::label)
        .Field("body", &NamePlateUI::body)
        .Field("offset", &NamePlateUI::offset)
        .Field("referenceDistance", &NamePlateUI::referenceDistance)
        .Field("minScale", &NamePlateUI::minScale)
        .Field("maxScale", &NamePlateUI::maxScale)
        .Field("hideDistance", &NamePlateUI::hideDistance)
        .Field("nearDistance", &NamePlateUI::nearDistance);
  }

 private:
  void Show(bool on);
  bool shown_ = true;
};

/// On a rider: the name its plate shows. `shown` off keeps the plate away (the player's own: he knows
/// his name, and his head sits over the road ahead of him for the whole ride).
class NamePlateFP : public UIFollowPoint<NamePlateUI> {
 public:
  std::string text;
  bool shown = true;

  void SetText(const std::string& name);
  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<NamePlateFP>& t) {
    UIFollowPoint::Reflect(t);
    t.Field("text", &NamePlateFP::text).Field("shown", &NamePlateFP::shown);
  }

 private:
  void Refresh();
};

}  // namespace KodoExtension::UI
