/*
 * Keeps the coin text equal to the stored balance and starts the flying icons when coins are
 * collected. The two come from separate events: UpdateValue writes the number, OnGetCoin just
 * launches icons.
 */
#include "game/gui/play/coin_bar_s.h"

#include <string>

#include "game/datas/data_manager_s.h"
#include "game/gui/play/hud_field.h"

void CoinBarS::OnFirstFrame() {
  PlayHud::Require(*this, coinText.Get(), "CoinBarS", "coinText");
  PlayHud::Require(*this, getPoint.Get(), "CoinBarS", "getPoint");
  // Shown once by hand, since the event reports later changes only.
  UpdateValue(DataManagerS::Coin());
  DataManagerS::OnChangeCoin.Subscribe(this, &CoinBarS::UpdateValue);
  DataManagerS::OnGetCoin.Subscribe(this, &CoinBarS::OnGetCoin);
}

void CoinBarS::UpdateValue(int value) {
  if (engine::ui::Text* text = coinText.Get()) text->SetText(std::to_string(value));
}

void CoinBarS::OnGetCoin(int quantity) {
  KodoExtension::UI::GetPointBar* bar = getPoint.Get();
  if (!bar || quantity <= 0) return;
  // Without a start point the icons leave from the bar itself.
  const engine::Transform& from = getCoinPosition ? *getCoinPosition.Get() : transform();
  bar->Get(quantity, from.position(), nullptr, nullptr);
}
