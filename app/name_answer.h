#pragma once
// Answers the naming screen as a player would, for --name: once the screen has been shown for a moment,
// taps the input, clears the proposed name, types `name` and taps the confirm button, all through the
// event system at the widgets' screen positions. Answers once per run.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/input/input_recorder.h"

class NameAnswer : public engine::Component {
 public:
  /// What the player types.
  std::string name;
  /// Real seconds the screen stays up before the answer (its show animation plays meanwhile).
  float settleSeconds = 0.5f;
  /// Delivers the taps and typing (and records them with --record). Owned by the app; outlives the run.
  engine::InputRecorder* recorder = nullptr;

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<NameAnswer>& t) {
    t.Field("name", &NameAnswer::name).Field("settleSeconds", &NameAnswer::settleSeconds);
  }

 private:
  bool answered_ = false;
  double shownSince_ = -1;
};
