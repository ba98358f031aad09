/*
 * Validates the tuning record after loading and ties each member to its field name in the asset
 * file.
 */
#include "game/datas/configs/game_configs.h"

#include <sstream>

// The range test is negated so that NaN, which fails both comparisons, is refused as well. 0.3 and
// 1 pass; 0 and 1.5 are refused, with the value given in `error`.
bool GameConfigsS::OnLoaded(std::string& error) {
  // A scale of 0 would freeze the game and one above 1 is no slow motion.
  if (!(SlomoSpeed > 0.0f && SlomoSpeed <= 1.0f)) {
    std::ostringstream text;
    text << "SlomoSpeed " << SlomoSpeed << " is outside (0, 1]";
    error = text.str();
    return false;
  }
  return true;
}

void GameConfigsS::Reflect(engine::TypeBuilder<GameConfigsS>& t) {
  t.Field("TimeView", &GameConfigsS::TimeView)
      .Field("TimeWaitWin", &GameConfigsS::TimeWaitWin)
      .Field("TimeWaitLose", &GameConfigsS::TimeWaitLose)
      .Field("MaxReviveTime", &GameConfigsS::MaxReviveTime)
      .Field("SlomoSpeed", &GameConfigsS::SlomoSpeed)
      .Field("BonusMoneyMult", &GameConfigsS::BonusMoneyMult)
      .Field("MoneyWinReward", &GameConfigsS::MoneyWinReward)
      .Field("CoinTemplate", &GameConfigsS::CoinTemplate)
      .Field("Audio", &GameConfigsS::Audio);
}
