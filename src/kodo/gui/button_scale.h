#pragma once
// A button that shrinks while pressed and reports every click by its object's name. Each late tick
// the scale closes the fraction zoomSpeed of the gap to zoomInScale (pressed) or 1 (released), so the
// approach is per frame. Use it with the colour-tint or no transition: the toolkit's own scale
// transition would fight it.
#include <string>

#include "engine/core/event.h"
#include "engine/ui/button.h"

namespace engine {
class Transform;
}

namespace KodoExtension::GUI {

class ButtonScale : public engine::ui::Button {
 public:
  bool muteClickSound = false;
  /// Set by an accepted press, cleared by a release or by disabling the button.
  bool isPressed = false;
  /// Local scale (all three axes) while pressed.
  float zoomInScale = 0.9f;
  /// Fraction of the remaining scale difference closed per frame; used clamped to 0..1.
  float zoomSpeed = 0.5f;

  /// Every click of any ButtonScale, with the name of the clicked button's scene object.
  static inline engine::Event<const std::string&> OnClickButtonCallback;
  /// Each press accepted while interactable.
  engine::Event<> OnPointerDownCallback;

  static void Reflect(engine::TypeBuilder<ButtonScale>& t) {
    t.Base<engine::ui::Button>()
        .Field("muteClickSound", &ButtonScale::muteClickSound)
        .Field("zoomInScale", &ButtonScale::zoomInScale)
        .Field("zoomSpeed", &ButtonScale::zoomSpeed);
  }

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void OnDisable() override;
  void LateTick() override;

 private:
  /// The tinted graphic under a colour tint, the button itself otherwise.
  engine::Transform& ScaledTransform() const;
};

}  // namespace KodoExtension::GUI
