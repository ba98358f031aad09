#pragma once
// A two-state button: each click flips the state, and every configured image and title shows the
// state's sprite and text.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace KodoExtension::GUI {

struct ToggleConfigs {
  engine::Ref<engine::ui::Image> MainImage;
  bool SetNativeSize = false;
  std::string DisableSprite;
  std::string ActiveSprite;
  engine::Ref<engine::ui::Text> TitleText;
  std::string DisableTitle;
  std::string ActiveTitle;

  static void Reflect(engine::TypeBuilder<ToggleConfigs>& t) {
    t.Field("MainImage", &ToggleConfigs::MainImage)
        .Field("SetNativeSize", &ToggleConfigs::SetNativeSize)
        .Field("DisableSprite", &ToggleConfigs::DisableSprite)
        .Field("ActiveSprite", &ToggleConfigs::ActiveSprite)
        .Field("TitleText", &ToggleConfigs::TitleText)
        .Field("DisableTitle", &ToggleConfigs::DisableTitle)
        .Field("ActiveTitle", &ToggleConfigs::ActiveTitle);
  }
};

class ToggleButton : public engine::Component {
 public:
  std::vector<ToggleConfigs> configs;
  /// Its own button, found at the first frame.
  engine::Ref<engine::ui::Button> button;
  bool isActive = false;
  engine::Event<bool> OnToggle;
  /// Every toggle of any ToggleButton, with its object's name and the new state.
  static inline engine::Event<const std::string&, bool> OnToggleCallback;

  void OnFirstFrame() override;
  /// Sets the state without raising anything (a screen showing a stored value).
  void SetUp(bool active);
  void OnClick();

  static void Reflect(engine::TypeBuilder<ToggleButton>& t) {
    t.Field("configs", &ToggleButton::configs).Field("isActive", &ToggleButton::isActive);
  }

 private:
  void Refresh();
};

}  // namespace KodoExtension::GUI
