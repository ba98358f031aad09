/*
 * Ties the engine's UI component classes to the string names under which the type registry knows
 * them. The function keeps no state of its own and hands the registry one class and one name at a
 * time.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/assets/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

// Each string repeats its class name, and templates find a component by that string, so changing
// one breaks the screens that use it. A new widget needs an include above and an entry here before
// a template can author it. Selectable has no entry: Slider, for one, takes its fields in through
// Base<Selectable>() in its own Reflect.
void RegisterTypes() {
  TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
  TypeRegistry::RegisterComponent<Canvas>("Canvas");
  TypeRegistry::RegisterComponent<CanvasScaler>("CanvasScaler");
  TypeRegistry::RegisterComponent<UIGroup>("UIGroup");
  TypeRegistry::RegisterComponent<RectMask2D>("RectMask2D");
  TypeRegistry::RegisterComponent<Image>("Image");
  TypeRegistry::RegisterComponent<Text>("Text");
  TypeRegistry::RegisterComponent<TextLabel>("TextLabel");
  TypeRegistry::RegisterComponent<Button>("Button");
  TypeRegistry::RegisterComponent<ToggleGroup>("ToggleGroup");
  TypeRegistry::RegisterComponent<Toggle>("Toggle");
  TypeRegistry::RegisterComponent<Slider>("Slider");
  TypeRegistry::RegisterComponent<InputField>("InputField");
  TypeRegistry::RegisterComponent<ScrollRect>("ScrollRect");
  TypeRegistry::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  TypeRegistry::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  TypeRegistry::RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
  TypeRegistry::RegisterComponent<EventSystem>("EventSystem");
}

}  // namespace engine::ui
