/*
 * Offers one reward by three routes: free, coins or a rewarded ad. Refresh picks the route from
 * price and balance, and runs again on the first frame, on a new price and on each coin change.
 * OnClick follows the stored canBuy, so the press matches the group on show. The coin and ad
 * routes both end in OnGetSucess.
 */
#include "game/widgets/reward_button_s.h"

#include "api/ads/rewarded_ad.h"
#include "engine/core/log.h"
#include "game/datas/data_manager_s.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& group, bool shown) {
  if (engine::SceneObject* o = group.Get()) o->SetActive(shown);
}

}  // namespace

void RewardButtonS::OnCreate() {
  // Followed from creation: a prepared screen's first open subscribes (and allocates) nothing.
  DataManagerS::OnChangeCoin.Subscribe(this, &RewardButtonS::OnChangeCoin);
  button = GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = button.Get()) {
    b->onClick.Subscribe(this, &RewardButtonS::OnClick);
  } else {
    engine::Log::Error("RewardButtonS '" + name() + "': no Button on its object; it cannot be pressed");
  }
}

void RewardButtonS::OnFirstFrame() { Refresh(DataManagerS::Coin()); }

void RewardButtonS::Refresh(int balance) {
  // The three conditions exclude each other, so one group shows at a time. At price 100, a balance
  // of 100 shows buyGroup and 99 shows adsGroup.
  canBuy = balance >= price;
  Show(freeGroup, price == 0);
  Show(buyGroup, price != 0 && canBuy);
  Show(adsGroup, price != 0 && !canBuy);
}

void RewardButtonS::SetPrice(int value) {
  price = value;
  if (engine::ui::Text* t = priceText.Get()) t->SetText(std::to_string(value));
  Refresh(DataManagerS::Coin());
}

void RewardButtonS::OnClick() {
  // Checked ahead of every route, so without an ID even a coin purchase is refused.
  if (ID.empty()) {
    engine::Log::Error("ID is Empty. Cant use this button.");
    return;
  }
  if (canBuy) {
    // The balance is re-read here: a reward is never handed out for coins that were not there.
    if (!DataManagerS::SpendCoin(price)) {
      // The stored canBuy was out of date; refreshing moves the button to the right group before
      // the next press.
      Refresh(DataManagerS::Coin());
      engine::Log::Error("RewardButtonS \"" + ID + "\": " + std::to_string(price) +
                         " coins are no longer there; nothing granted");
      return;
    }
    OnGetSucess.Invoke();
    return;
  }
  API::Ads::ShowRewardedThen(
      ID, "RewardButtonS \"" + ID + "\"", [this] { OnGetSucess.Invoke(); }, this);
}

bool RewardButtonS::Interactable() const {
  const engine::ui::Button* b = button.Get();
  // Reads as not interactable while no button has been found.
  return b && b->interactable;
}

void RewardButtonS::SetInteractable(bool value) {
  if (engine::ui::Button* b = button.Get()) b->SetInteractable(value);
}
