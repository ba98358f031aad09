#pragma once
// Base of everything drawn on a canvas: a colour, whether it catches touches, and the tint that
// selectable transitions lay over it. Effective alpha = colour alpha x tint alpha x UI-group alpha.
#include "engine/assets/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Graphic : public UIBehaviour {
 public:
  Color color = Color::White();
  /// False: touches pass through this graphic.
  bool raycastTarget = true;
  /// Own units added to each side of the rectangle for touches only (x left and right, y top and
  /// bottom): a small button keeps its look and still takes a fingertip. Not below 0.
  Vector2 hitMargin{0, 0};

  static void Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("hitMargin", &Graphic::hitMargin);
  }

  void SetColor(Color c) { color = c; }
  /// Runtime colour multiplier set by transitions (white when none); not authored.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  /// Colour x tint with the UI groups' alpha applied: what the renderer draws.
  Color EffectiveColor() const;
  float EffectiveAlpha() const { return EffectiveColor().a; }

  /// Whether a touch at this screen point lands on the graphic's own shape (the rectangle here).
  virtual bool Raycast(Vector2 screenPoint) const;

 private:
  Color tint_ = Color::White();
};

}  // namespace engine::ui
