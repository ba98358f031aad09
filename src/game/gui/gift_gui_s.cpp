/*
 * Fills the popup from one offer and delivers its gift through the stored OnGet callback. The
 * rewarded ad and the coin purchase both lead to GetReward, which runs that callback and closes.
 * The close button leaves OnGet unused and closes through the ad manager, or directly when there
 * is none.
 */
#include "game/gui/gift_gui_s.h"

#include "api/ads/ad_manager.h"
#include "api/ads/rewarded_ad.h"
#include "engine/core/log.h"

void GiftGUIS::SetUp() {
  BasePauseGUI::SetUp();
  if (engine::ui::Button* b = getButton.Get()) b->onClick.Subscribe(this, &GiftGUIS::OnClickGet);
  if (engine::ui::Button* b = closeButton.Get()) b->onClick.Subscribe(this, &GiftGUIS::OnClickClose);
  if (BuyButtonS* b = buyButton.Get()) b->OnBuy.Subscribe(this, &GiftGUIS::OnBuy);
}

void GiftGUIS::SetUp(const std::string& giftId, const std::string& name, const std::string& desc, int price,
                     const std::string& avatar, bool canBuy, GiftType giftType,
                     std::function<void()> successCallback) {
  id = giftId;
  if (BuyButtonS* buy = buyButton.Get()) {
    buy->sceneObject().SetActive(canBuy);
    if (canBuy) buy->SetPrice(price);
  }
  const auto kind = static_cast<std::size_t>(giftType);
  // The gift type's number is the index into popupSprites, so the list must follow the enum's
  // order; a type past its end keeps the current frame.
  if (engine::ui::Image* frame = popupImage.Get(); frame && kind < popupSprites.size()) {
    frame->sprite = popupSprites[kind];
  }
  if (engine::ui::Text* t = nameText.Get()) t->SetText(name);
  if (engine::ui::Text* t = descText.Get()) t->SetText(desc);
  if (engine::ui::Image* a = avatarImage.Get()) a->sprite = avatar;
  OnGet = std::move(successCallback);
}

void GiftGUIS::OnClickGet() {
  API::Ads::ShowRewardedThen(
      id, "GiftGUIS", [this] { GetReward(); }, this);
}

void GiftGUIS::OnClickClose() {
  engine::Ref<GiftGUIS> self(this);
  auto close = [self] {
    if (GiftGUIS* g = self.Get()) g->Close();
  };
  if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins()) {
    ads->ShowFull("close_get_" + id, close);
  } else {
    close();
  }
}

void GiftGUIS::OnBuy() { GetReward(); }

void GiftGUIS::GetReward() {
  // Taken out and cleared before it runs, so a second call, even one made from inside the
  // callback, finds nothing left to grant.
  std::function<void()> get = std::move(OnGet);
  OnGet = nullptr;
  if (get) get();
  Close();
}
