#pragma once
// Base of the widgets a finger presses: the interactable switch (combined with the UI groups above),
// the visual state, and its transition: a colour tint on the target graphic, or a scale while pressed.
#include <array>
#include <utility>
#include <vector>

#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class Transition { None, ColorTint, Scale };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
  Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
  Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 0.5f};
  static void Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
  }
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// Tinted by ColorTint; the graphic on this object when left empty.
  Ref<Graphic> targetGraphic;
  /// Scale transition: the local scale while pressed, as a factor of the resting scale.
  float pressedScale = 0.9f;

  static void Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("pressedScale", &Selectable::pressedScale);
  }

  void SetInteractable(bool on);
  /// Its own switch and every UI group above it.
  bool IsInteractable() const;
  SelectionState state() const { return state_; }
  /// A finger that pressed it is still down on it.
  bool isPressed() const { return !pressing_.empty() && !inside_.empty(); }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override {}
  void OnDeselect() override {}
  void OnCanvasUpdate(const GroupState& groups) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnUiCreate() override;
  /// Whether a press from this finger counts (interactable now).
  bool AcceptsPress() const { return IsInteractable(); }
  void UpdateState(bool interactableNow);

 private:
  void Apply(SelectionState s);
  std::vector<int> pressing_;
  std::vector<int> inside_;
  SelectionState state_ = SelectionState::Normal;
  Vector3 restScale_{1, 1, 1};
  bool scaled_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::Transition> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::Transition, const char*>, 3> kValues{{
      {engine::ui::Transition::None, "None"},
      {engine::ui::Transition::ColorTint, "ColorTint"},
      {engine::ui::Transition::Scale, "Scale"},
  }};
};
