#pragma once
// The play screen: pause (the settings popup), shop and hide-HUD buttons, the control groups for
// riding and for flying (switched by the player's flying state), and the camera hint that goes at the
// first camera drag of the run. The HUD's own displays are components in gui/play/.
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "kodo/gui/base_gui.h"

class PlayGUIS : public KodoExtension::GUI::BaseGUI {
 public:
  engine::Ref<engine::ui::Button> pauseButton;
  engine::Ref<engine::ui::Button> shopButton;
  engine::Ref<engine::ui::Button> toggleAlphaButton;
  engine::Ref<engine::SceneObject> flyGroup;
  engine::Ref<engine::SceneObject> normalGroup;
  engine::Ref<engine::SceneObject> cameraTutorial;
  /// Whether the HUD is visible; kept while the screen is closed and opened again.
  bool isShowing = true;
  /// The camera has been dragged since the screen first ran.
  bool isUseRotateCameraTemp = false;

  void OnFirstFrame() override;

  void ToggleFly(bool isFly);
  void OnUseRotate(engine::Vector2 delta);
  void OnClickShopButton();
  void OnClickPauseButton();
  /// Hides or shows the whole screen (its UI group's alpha); the buttons stay where they are and
  /// still take taps while hidden.
  void ToggleAlpha();

  static void Reflect(engine::TypeBuilder<PlayGUIS>& t) {
    t.Base<KodoExtension::GUI::BaseGUI>()
        .Field("pauseButton", &PlayGUIS::pauseButton)
        .Field("shopButton", &PlayGUIS::shopButton)
        .Field("toggleAlphaButton", &PlayGUIS::toggleAlphaButton)
        .Field("flyGroup", &PlayGUIS::flyGroup)
        .Field("normalGroup", &PlayGUIS::normalGroup)
        .Field("cameraTutorial", &PlayGUIS::cameraTutorial);
  }

 private:
  void ApplyAlpha();
};
