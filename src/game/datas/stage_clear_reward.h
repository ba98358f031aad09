#pragma once
// What clearing a stage earns, decided and stored when the stage is cleared, so that the screens only
// show it. Every DataManagerS::UnlockInterval-th stage unlocked, while a skin or a vehicle is still
// locked, earns the stage-clear screen: one point for the next locked skin (unlocked at its total) and
// one more towards the rating prompt. Any other clear gives the next locked vehicle a point instead
// (unlocked at its total).
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"

struct StageClearReward {
  /// The stage-clear screen is earned.
  bool earnsScreen = false;
  /// The skin that gained the screen's point; none when every skin is unlocked.
  SkinDataS* skin = nullptr;
  /// The skin's share of its TotalUnlockProgress before and after the point.
  float skinFrom = 0;
  float skinTo = 0;
  /// The point unlocked the skin (it may be claimed on the screen).
  bool skinUnlocked = false;
  /// The next locked vehicle: shown on the screen, or the one that gained the point.
  VehicleDataS* bike = nullptr;
  /// The vehicle's point unlocked it.
  bool bikeUnlocked = false;
};

class StageClearProgress {
 public:
  /// Stores what clearing a stage earns; `unlockedCount` counts the stages unlocked with this one, and
  /// the next locked items are those there were when the stage was reached (either may be null).
  static StageClearReward Advance(int unlockedCount, VehicleDataS* nextBike, SkinDataS* nextSkin);
  /// Stage-clear screens earned, ever (stored).
  static int ScreenCount();
  static void SetScreenCount(int value);
};
