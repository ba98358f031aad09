#pragma once
// Window keys and gamepad buttons that open (and close again) screens, by screen class name: Escape
// and a gamepad's Start pause into the settings, P the shop, O the settings. A key whose screen is
// missing logs once per key.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"

class ScreenKeysS : public engine::Component {
 public:
  struct Binding {
    engine::Key key;
    std::string screen;
  };
  struct PadBinding {
    engine::GamepadButton button;
    std::string screen;
  };
  /// Escape and O the settings, P the shop.
  static std::vector<Binding> DefaultBindings();
  /// Start the settings.
  static std::vector<PadBinding> DefaultPadBindings();

  std::vector<Binding> bindings = DefaultBindings();
  /// Read only while a gamepad is connected.
  std::vector<PadBinding> padBindings = DefaultPadBindings();

  /// Opens the screen, or closes it when it is showing. False when it cannot be made.
  static bool Toggle(const std::string& screen);

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<ScreenKeysS>&) {}

 private:
  void Press(const std::string& screen);
  engine::LogOnce told_;
};
