#pragma once
// For --open SCREEN (screenshots): once the start screens have closed and the game is in play, opens
// the screen by its class name. Acts once per run; a screen that cannot be made is logged.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

class OpenScreen : public engine::Component {
 public:
  /// The screen's class name, e.g. "ShopGUIS".
  std::string screen;

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<OpenScreen>& t) { t.Field("screen", &OpenScreen::screen); }

 private:
  bool done_ = false;
};
