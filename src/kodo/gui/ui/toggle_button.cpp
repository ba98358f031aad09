/*
 * Flips isActive on each click, tells this button's listeners and then the shared static event,
 * and redraws the configured images and titles. SetUp redraws the same way but raises nothing.
 */
#include "kodo/gui/ui/toggle_button.h"

#include "engine/core/scene_object.h"
#include "kodo/gui/ui/ui_sizing.h"

namespace KodoExtension::GUI {

void ToggleButton::OnFirstFrame() {
  engine::ui::Button* own = sceneObject().GetComponent<engine::ui::Button>();
  button = own;
  if (own) own->onClick.Subscribe(this, &ToggleButton::OnClick);
}

void ToggleButton::SetUp(bool active) {
  isActive = active;
  Refresh();
}

void ToggleButton::OnClick() {
  isActive = !isActive;
  OnToggle.Invoke(isActive);
  OnToggleCallback.Invoke(sceneObject().name(), isActive);
  // Drawn after the events, so if a listener calls SetUp to refuse the change, its state is the
  // one shown.
  Refresh();
}

void ToggleButton::Refresh() {
  for (const ToggleConfigs& c : configs) {
    if (engine::ui::Image* image = c.MainImage.Get()) {
      image->sprite = isActive ? c.ActiveSprite : c.DisableSprite;
      if (c.SetNativeSize) SetNativeSize(*image);
    }
    if (engine::ui::Text* text = c.TitleText.Get()) text->SetText(isActive ? c.ActiveTitle : c.DisableTitle);
  }
}

}  // namespace KodoExtension::GUI
