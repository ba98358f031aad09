/*
 * Waits until the naming screen has been up for settleSeconds without a break, then gives the
 * whole answer within one tick. Taps and keys go through the recorder, so the widgets react as
 * they would to a player and a recorded run holds the answer too. The order matters: the tap must
 * focus the field before text can go in, and confirming comes last.
 */
#include "name_answer.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input_recorder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/gui/name_gui.h"
#include "kodo/gui/gui_controller.h"

namespace {

constexpr int kFinger = 0;

NameGUI* OpenNameScreen() {
  for (const auto& [screenName, gui] : KodoExtension::GUI::GUIController::Ins()->instantiatedGUIs) {
    if (screenName != "NameGUI") continue;
    auto* screen = dynamic_cast<NameGUI*>(gui.Get());
    return screen && screen->sceneObject().activeInHierarchy() ? screen : nullptr;
  }
  return nullptr;
}

// The centre of a widget in screen pixels, or false when it has no rectangle.
bool CentreOf(const engine::Component& widget, engine::Vector2& out) {
  const engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(widget.sceneObject());
  if (!rect) return false;
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
  // 260) give (200, 230).
  out = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  return true;
}

// Through the recorder, which delivers each event and, with --record, writes it down.
void Tap(engine::InputRecorder& input, engine::Vector2 at) {
  input.RecordPointerDown(kFinger, at);
  input.RecordPointerUp(kFinger, at);
}

}  // namespace

void NameAnswer::FrameTick() {
  if (answered_) return;
  NameGUI* screen = OpenNameScreen();
  if (!screen) {
    // The wait starts over if the screen goes away before it has settled.
    shownSince_ = -1;
    return;
  }
  const double now = engine::Time::unscaledTime();
  if (shownSince_ < 0) shownSince_ = now;
  if (now - shownSince_ < settleSeconds) return;
  // Set before the checks below, so an answer that fails is logged once and not tried again on the
  // next tick.
  answered_ = true;

  engine::ui::InputField* field = screen->nameField.Get();
  engine::ui::Button* confirm = screen->confirmButton.Get();
  engine::Vector2 fieldAt, confirmAt;
  if (!field || !confirm || !CentreOf(*field, fieldAt) || !CentreOf(*confirm, confirmAt)) {
    engine::Log::Error("--name: the naming screen has no input or confirm button to use");
    return;
  }
  engine::ui::EventSystem::Ensure();
  if (!recorder) {
    engine::Log::Error("--name: no input path to type with");
    return;
  }
  engine::InputRecorder& input = *recorder;
  Tap(input, fieldAt);
  if (!field->isFocused()) {
    engine::Log::Error("--name: tapping the name input did not focus it");
    return;
  }
  // Clear what the screen proposes, as a player would.
  for (std::size_t i = field->text.size(); i > 0; --i) input.RecordTextKey(engine::ui::TextKey::Backspace);
  input.RecordText(name);
  engine::Log::Info("--name: typed \"" + name + "\", tapping confirm");
  Tap(input, confirmAt);
}
