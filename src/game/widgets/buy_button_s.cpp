/*
 * Keeps the price's colour in step with the coin balance and turns a press into a purchase.
 */
#include "game/widgets/buy_button_s.h"

#include <string>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "game/datas/data_manager_s.h"

void BuyButtonS::OnFirstFrame() {
  // Coloured once here, since the subscription below only brings later changes.
  Colour(DataManagerS::Coin());
  DataManagerS::OnChangeCoin.Subscribe(this, &BuyButtonS::OnChangeCoin);
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick.Subscribe(this, &BuyButtonS::OnClick);
  } else {
    engine::Log::Error("BuyButtonS '" + name() + "': no Button on its object; it cannot be pressed");
  }
}

void BuyButtonS::SetPrice(int value) {
  price = value;
  if (engine::ui::Text* t = priceText.Get()) t->SetText(std::to_string(value));
  // A new price can change the colour without any change of balance.
  Colour(DataManagerS::Coin());
}

void BuyButtonS::OnClick() {
  if (DataManagerS::SpendCoin(price)) OnBuy.Invoke();
}

void BuyButtonS::Colour(int balance) {
  if (engine::ui::Text* t = priceText.Get()) {
    // A balance equal to the price is enough: at price 50, 50 coins show white and 49 show red.
    t->SetColor(balance >= price ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1});
  }
}
