/*
 * Draws one shop item according to its record and turns button clicks into actions on that record.
 * SetData fills the view, and ResetStates derives its look from StateOf. Buying and equipping
 * change only the record; the view follows through the shared OnChangeUsing event, which reaches
 * every subscribed item view. Selection is separate: Preview raises OnSelect, and the list answers
 * by calling Select.
 */
#include "game/gui/shop/shop_item_s.h"

#include "api/ads/rewarded_ad.h"
#include "api/analytics/firebase_logger.h"
#include "game/datas/list_shop_data.h"
#include "game/gui/shop/shop_avatar.h"

namespace {

// Does nothing for a missing object or one already in the wanted state, so repeated redraws cause
// no needless activation.
void Show(engine::SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}
void Show(engine::ui::Button* b, bool shown) {
  if (b) Show(&b->sceneObject(), shown);
}

}  // namespace

// The order decides: a locked record is Locked even if it is also owned, and use is asked only of
// an owned one.
ShopItemS::State ShopItemS::StateOf(const ShopDataS& data) {
  if (!data.IsUnlocked()) return State::Locked;
  if (!data.IsOwned()) return State::Unlocked;
  return data.IsUsing() ? State::Using : State::Owned;
}

void ShopItemS::OnCreate() {
  // Subscribed at creation rather than at the first frame: a view is filled in before its first frame,
  // and an equip in between must still reach it.
  if (wired_) return;
  // OnFirstFrame calls OnCreate as well; without this flag each handler would be subscribed twice.
  wired_ = true;
  if (auto* own = GetComponent<engine::ui::Button>()) own->onClick.Subscribe(this, &ShopItemS::OnClick);
  if (engine::ui::Button* b = watchButton.Get()) b->onClick.Subscribe(this, &ShopItemS::OnClickWatch);
  if (engine::ui::Button* b = equipButton.Get()) b->onClick.Subscribe(this, &ShopItemS::OnClickEquip);
  ListShopDataS::OnChangeUsing.Subscribe(this, &ShopItemS::OnChangeUsing);
}

void ShopItemS::OnFirstFrame() { OnCreate(); }

void ShopItemS::SetData(ShopDataS* data, int index) {
  ItemView::SetData(data, index);
  if (!data) return;
  ShowAvatar(avatarImage.Get(), *data, placeholderAvatar);
  ResetStates();
}

void ShopItemS::ResetStates() {
  const ShopDataS* data = HoldingData();
  if (!data) return;
  const State state = StateOf(*data);
  // The state is a single value, so at most one of these four is shown.
  Show(watchButton.Get(), state == State::Unlocked);
  Show(equipButton.Get(), state == State::Owned);
  Show(lockedGroup.Get(), state == State::Locked);
  Show(usingGroup.Get(), state == State::Using);
  if (engine::ui::Image* bg = bgImage.Get()) {
    // Unlocked and Owned share the normal background.
    const std::string& sprite = state == State::Locked  ? lockedBgSprite
                                : state == State::Using ? usingBgSprite
                                                        : normalBgSprite;
    if (bg->sprite != sprite) bg->sprite = sprite;
  }
}

// Changes only the flag and the marker and raises no event, so the list can call it from its
// OnSelect handler without a loop.
void ShopItemS::Select(bool value) {
  isSelected = value;
  Show(selectedGroup.Get(), value);
}

void ShopItemS::OnClick() {
  // An item already selected is neither logged nor previewed again.
  if (isSelected) return;
  if (const ShopDataS* data = HoldingData())
    API::LogEvent::FirebaseLogger::LogEvent("preview", API::LogEvent::Parameter("id", data->ID));
  Preview();
}

void ShopItemS::OnClickWatch() {
  ShopDataS* data = HoldingData();
  if (!data) return;
  // The record, not the view, is owned: a view reused for another item by then must not grant that one.
  engine::Ref<ShopDataS> item(data);
  API::Ads::ShowRewardedThen(
      "shop_buy_" + data->ID, "ShopItemS",
      [item] {
        // The reference is resolved only when the callback runs, and nothing is granted if the
        // record is gone by then.
        if (ShopDataS* d = item.Get()) d->Own("shop");
      },
      this);
}

void ShopItemS::OnClickEquip() {
  if (ShopDataS* data = HoldingData()) data->Use();
}

// When use passes from A to B, A's view matches lastID and redraws, while B's view matches now,
// redraws and also previews itself. Views of other items return early.
void ShopItemS::OnChangeUsing(const std::string& lastID, ShopDataS* now) {
  const ShopDataS* data = HoldingData();
  // An inactive view is skipped; SetData reads the state afresh when it is next filled.
  if (!data || !sceneObject().activeInHierarchy()) return;
  const bool wasUsing = data->ID == lastID;
  const ListShopDataS* mine = data->Manager.Get();
  const ListShopDataS* theirs = now ? now->Manager.Get() : nullptr;
  // IDs are compared together with their catalogues, so an item with the same ID in another
  // catalogue is not taken for the new one.
  const bool isNew = now && now->ID == data->ID && mine && theirs && mine->ID == theirs->ID;
  if (!wasUsing && !isNew) return;
  ResetStates();
  if (isNew) Preview();
}
