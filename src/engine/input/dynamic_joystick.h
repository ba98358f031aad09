#pragma once
// A floating stick: the background jumps to where the finger lands, is hidden while untouched, and
// trails a finger that goes past moveThreshold (in background radii) so the stick never reads beyond it.
#include <cmath>

#include "engine/input/joystick.h"

namespace engine {

class DynamicJoystick : public Joystick {
 public:
  /// Kept as its absolute value.
  float moveThreshold = 1;

  static void Reflect(TypeBuilder<DynamicJoystick>& t) {
    t.Base<Joystick>().Field("moveThreshold", &DynamicJoystick::moveThreshold);
  }

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float v) { moveThreshold = std::fabs(v); }

  void SetUp() override;
  void OnPointerDown(ui::PointerEventData& e) override;
  void Release() override;

 protected:
  void HandleInput(float magnitude, Vector2 normalised, Vector2 radius) override;

 private:
  void ShowBackground(bool show);
};

}  // namespace engine
