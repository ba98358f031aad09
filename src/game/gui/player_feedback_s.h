#pragma once
// What the game does around the player's rider (the PlayerS on this object, while it acts for the
// player): on a death the play screen closes, the death is reported with the stage and the phone
// pulses, and the death screen opens a real second later unless a revival came first; a revival
// brings the play screen back; a speed pickup pulses the phone.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class PlayerS;

class PlayerFeedbackS : public engine::Component {
 public:
  /// Real seconds, so that slow motion does not stretch the pause before the death screen.
  static constexpr float kDeathScreenDelaySeconds = 1.0f;

  static void Reflect(engine::TypeBuilder<PlayerFeedbackS>&) {}

  void OnCreate() override;

 private:
  bool ForThePlayer() const;
  void OnDied(bool canRevive);
  void OnRevived();
  void OnSpeedBoosted();
  engine::Routine OpenDeathScreen(bool canRevive);

  engine::Ref<PlayerS> rider_;
  engine::RoutineHandle deathScreen_{};
};
