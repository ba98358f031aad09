#pragma once
// A HUD element that belongs to one side of the screen: at its first frame it moves under the left
// or right anchor, exchanged when remote configuration asks for the mirrored layout
// ("swap_play_ui_layout"). Decided once.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class CustomLayoutUIS : public engine::Component {
 public:
  engine::Ref<engine::Transform> leftAnchor;
  engine::Ref<engine::Transform> rightAnchor;
  /// The element's side in the standard layout.
  bool isRootLeft = true;

  void OnFirstFrame() override;
  /// One first enabled after the others were placed (the fly controls, hidden at first) is placed at
  /// once, never shown on the wrong side for a frame.
  void OnEnable() override;
  /// Under the right anchor when `swap` equals isRootLeft, else under the left one; at its origin.
  void Apply(bool swap);

  static void Reflect(engine::TypeBuilder<CustomLayoutUIS>& t) {
    t.Field("leftAnchor", &CustomLayoutUIS::leftAnchor)
        .Field("rightAnchor", &CustomLayoutUIS::rightAnchor)
        .Field("isRootLeft", &CustomLayoutUIS::isRootLeft);
  }

 private:
  void Place();
  bool placed_ = false;
};
