#pragma once
// A coin purchase button: its price turns red while the balance is below it, and a press spends the
// price and raises OnBuy only when the coins were there. Wants a Button on its own object.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class BuyButtonS : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> priceText;
  /// Coins.
  int price = 0;
  /// After the price has been spent.
  engine::Event<> OnBuy;

  void SetPrice(int value);
  void OnClick();

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<BuyButtonS>& t) {
    t.Field("priceText", &BuyButtonS::priceText).Field("price", &BuyButtonS::price);
  }

 private:
  void Colour(int balance);
  void OnChangeCoin(int balance) { Colour(balance); }
};
