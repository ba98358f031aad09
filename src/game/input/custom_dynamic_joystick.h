#pragma once
// The game's floating steering stick. The kit's dynamic joystick already jumps to the finger, reads
// from the first contact, trails the finger past moveThreshold and hides its background when let go;
// this class is the authored name the game's templates use for it.
#include "engine/input/dynamic_joystick.h"

class CustomDynamicJoystick : public engine::DynamicJoystick {
 public:
  static void Reflect(engine::TypeBuilder<CustomDynamicJoystick>& t) { t.Base<engine::DynamicJoystick>(); }
};
