/*
 * Fills the skin picker and keeps its rows in step with the skin records. SkinGUIS::Open hands the
 * skin catalogue to the list, whose rows each draw one record. ResetStates redraws a whole row,
 * while ShowUse redraws only what depends on the skin being in use. Obtaining a skin goes through
 * the reward button's event to OwnSkin; a change of the skin in use comes back through the shared
 * OnChangeUsing event.
 */
#include "game/gui/shop/skin_gui_s.h"

#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/list_shop_data.h"
#include "game/gui/shop/fit_content.h"
#include "game/gui/shop/shop_avatar.h"

namespace {

void Show(engine::SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void SkinGUIS::Open() {
  BasePauseGUI::Open();
  API::LogEvent::FirebaseLogger::LogEvent("show_select_skin");
  SelectSkinListS* view = list.Get();
  if (!view) return;
  const DataManagerS* data = DataManagerS::Ins();
  if (ListShopDataS* skins = data ? data->ShopSkins() : nullptr) {
    view->Display(skins->Datas());
  } else {
    engine::Log::Error("SkinGUIS: the skin catalogue is not loaded; the list is empty");
    // An empty display clears out rows that an earlier opening may have left.
    view->Display({});
  }
}

void SkinItemS::OnCreate() {
  // Runs from both OnCreate and OnFirstFrame, so the flag keeps each handler subscribed once.
  if (wired_) return;
  wired_ = true;
  ListShopDataS::OnChangeUsing.Subscribe(this, &SkinItemS::OnChangeUsing);
  if (engine::ui::Button* b = useButton.Get()) b->onClick.Subscribe(this, &SkinItemS::OnClickUse);
  if (RewardButtonS* r = rewardButton.Get()) r->OnGetSucess.Subscribe(this, &SkinItemS::OwnSkin);
}

void SkinItemS::SetData(ShopDataS* data, int index) {
  ItemView::SetData(data, index);
  ResetStates();
}

// Without a record it returns at once, so a row given null keeps its previous look.
void SkinItemS::ResetStates() {
  ShopDataS* data = HoldingData();
  if (!data) return;
  if (RewardButtonS* r = rewardButton.Get()) {
    // The button takes its ID and price from the record on every redraw, since a row can be given
    // another skin.
    r->ID = data->ID;
    r->SetPrice(data->Price);
    // Offered for any skin not owned, locked ones included.
    Show(&r->sceneObject(), !data->IsOwned());
  }
  Show(unlockedGroup.Get(), data->IsUnlocked());
  Show(lockedGroup.Get(), !data->IsUnlocked());
  ShowAvatar(avatarImage.Get(), *data, placeholderAvatar);
  if (engine::ui::Text* t = nameText.Get()) t->SetText(data->Name);
  ShowUse();
}

void SkinItemS::ShowUse() {
  const ShopDataS* data = HoldingData();
  if (!data) return;
  // In use counts only for an owned skin, so the use button and the in-use marker are never shown
  // together.
  const bool owned = data->IsOwned(), using_ = owned && data->IsUsing();
  if (engine::ui::Button* b = useButton.Get()) Show(&b->sceneObject(), owned && !using_);
  Show(usingGroup.Get(), using_);
  if (engine::ui::Image* bg = bgImage.Get()) bg->sprite = using_ ? useBg : unuseBg;
}

void SkinItemS::OnClickUse() {
  if (ShopDataS* data = HoldingData()) data->Use();
}

void SkinItemS::OwnSkin() {
  ShopDataS* data = HoldingData();
  if (!data) return;
  data->Own("shop");
  // A full redraw, because owning also hides the reward button, which ShowUse does not touch.
  ResetStates();
}

// Redraws every row of the same catalogue without looking at lastID: the row losing use and the
// one gaining it are both covered.
void SkinItemS::OnChangeUsing(const std::string& /*lastID*/, ShopDataS* now) {
  const ShopDataS* data = HoldingData();
  if (!data || !now) return;
  const ListShopDataS* mine = data->Manager.Get();
  const ListShopDataS* theirs = now->Manager.Get();
  if (mine && theirs && mine->ID == theirs->ID) ShowUse();
}

// Counts the views in use rather than the records and sizes the scroll content to them.
void SelectSkinListS::OnDisplay() {
  FitContentHeight(itemParent.Get() ? *itemParent.Get() : transform(), static_cast<int>(UsingItems().size()),
                   itemHeight);
}
