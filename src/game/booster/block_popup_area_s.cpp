#include "game/booster/block_popup_area_s.h"

#include "game/booster/booster_manager_s.h"

void BlockPopupAreaS::OnPlayerEnter(PlayerS&) {
  if (BoosterManagerS* manager = BoosterManagerS::Ins()) manager->BlockCount += 1;
}

void BlockPopupAreaS::OnPlayerExit(PlayerS&) {
  // A world load zeroes the count; an exit reported after it must not take it below 0.
  if (BoosterManagerS* manager = BoosterManagerS::Ins(); manager && manager->BlockCount > 0) {
    manager->BlockCount -= 1;
  }
}
