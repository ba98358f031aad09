#pragma once
// Window keys that open (and close again) screens, by screen class name: the desktop's way into the
// shop and the settings until the play screen has buttons for them. A key whose screen is missing logs
// once per key.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/input/keyboard.h"

class ScreenKeysS : public engine::Component {
 public:
  struct Binding {
    engine::Key key;
    std::string screen;
  };
  /// P the shop, O the settings.
  static std::vector<Binding> DefaultBindings();

  std::vector<Binding> bindings = DefaultBindings();

  /// Opens the screen, or closes it when it is showing. False when it cannot be made.
  static bool Toggle(const std::string& screen);

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<ScreenKeysS>&) {}

 private:
  engine::LogOnce told_;
};
