#pragma once
// What ground under the rider is told. Both are looked up on the object of the collider the ground
// cast hits.
#include "engine/core/component.h"

class PlayerS;

/// A surface that reacts to being stood on and may take over the landing (springs).
class IPlayerStanding {
 public:
  virtual ~IPlayerStanding() = default;
  virtual void OnPlayerStanding(PlayerS& player) = 0;
  /// True: the contact neither grounds the player nor resets his jumps.
  virtual bool IsSkipNextLogics(PlayerS& player) = 0;
};

/// Ground that knows when the rider arrives, stays and leaves (ice, crumbling and moving floors).
/// Exit always comes before the next ground's landing.
class InteractableGround : public engine::Component {
 public:
  virtual void OnPlayerLanded(PlayerS&) {}
  virtual void OnPlayerStanding(PlayerS&) {}
  virtual void OnPlayerExit(PlayerS&) {}
};
