#pragma once
// An on-screen action button ("Jump", "Up", "Down") that writes its state into the input manager's
// entry for its ID. The entry follows the pointer events themselves, so the manager's frame tick sees
// a press whatever order the two tick in.
#include <string>

#include "game/input/input_data.h"
#include "kodo/gui/button_scale.h"

class InputButtonS : public KodoExtension::GUI::ButtonScale {
 public:
  /// The input manager's entry this button drives.
  std::string ID;

  static void Reflect(engine::TypeBuilder<InputButtonS>& t) {
    t.Base<KodoExtension::GUI::ButtonScale>().Field("ID", &InputButtonS::ID);
  }

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void OnDisable() override;
  void FrameTick() override;

 private:
  /// Writes IsPressing from the button; nothing without an input manager.
  InputData* SyncPressing();
};
