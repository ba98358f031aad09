#pragma once
// What a rider is asked to do, and the seam through which it is asked.
//
// The rider owns one RiderControls. At the start of each of its physics ticks it hands the record
// to its controller, then acts on it: held controls are read as they are, requests are cleared once
// that tick has seen them. A controller therefore only sets requests (never clears them), so a
// jump asked for between two ticks is taken by exactly one tick, however many frames pass first.
#include "engine/core/component.h"
#include "engine/math/vector.h"

struct RiderControls {
  /// Where to ride, in the world's ground plane: x along world x, y along world z. Length 0..1;
  /// nearly zero is no steering (the rider coasts).
  engine::Vector2 steer;
  /// Held: climb or dive while flying.
  bool up = false;
  bool down = false;
  /// Requests.
  bool jump = false;
  /// To the top boost speed at once.
  bool boost = false;
  bool startFly = false;
  bool stopFly = false;

  void ClearRequests() { jump = boost = startFly = stopFly = false; }
};

/// Drives one rider: a component beside it (found on the rider's object when it is created) or
/// handed to it with PlayerS::SetController.
class RiderController : public engine::Component {
 public:
  /// Sets the held controls and raises requests for the rider's coming physics tick.
  virtual void WriteControls(RiderControls& controls) = 0;
  /// True for the person playing: only a rider driven for the player (or by nobody) raises the
  /// game's static rider events.
  virtual bool ActsForThePlayer() const { return false; }
};
