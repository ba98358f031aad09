#pragma once
// A price button that pays in coins when the balance allows and otherwise plays a rewarded ad at the
// placement ID; OnGetSucess follows either. A price of 0 grants for free. Wants a Button on its own
// object.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class RewardButtonS : public engine::Component {
 public:
  /// Coins.
  int price = 0;
  /// Shown when the price is not 0 and the balance is below it.
  engine::Ref<engine::SceneObject> adsGroup;
  /// Shown when the price is not 0 and the balance covers it.
  engine::Ref<engine::SceneObject> buyGroup;
  /// Shown when the price is 0.
  engine::Ref<engine::SceneObject> freeGroup;
  engine::Ref<engine::ui::Text> priceText;
  /// The button on its own object, found at creation.
  engine::Ref<engine::ui::Button> button;
  bool canBuy = false;
  /// After the coins were spent or the ad paid out.
  engine::Event<> OnGetSucess;
  /// The rewarded-ad placement; the button refuses to work without one.
  std::string ID;

  void SetPrice(int value);
  /// Grants without paying.
  void Get() { OnGetSucess.Invoke(); }
  void OnClick();
  bool Interactable() const;
  void SetInteractable(bool value);

  void OnCreate() override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<RewardButtonS>& t) {
    t.Field("price", &RewardButtonS::price)
        .Field("adsGroup", &RewardButtonS::adsGroup)
        .Field("buyGroup", &RewardButtonS::buyGroup)
        .Field("freeGroup", &RewardButtonS::freeGroup)
        .Field("priceText", &RewardButtonS::priceText)
        .Field("ID", &RewardButtonS::ID);
  }

 private:
  void Refresh(int balance);
  void OnChangeCoin(int balance) { Refresh(balance); }
};
