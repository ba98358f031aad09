#include "game/gui/shop/list_shop_item_s.h"

#include "game/gui/shop/fit_content.h"

void ListShopItemS::OnCreate() {
  ListItemView::OnCreate();
  // Views authored in the template are not spawned, but they select like the others.
  for (const auto& view : UnuseItems())
    if (ShopItemS* item = view.Get()) OnItemSpawned(item);
}

void ListShopItemS::OnItemSpawned(ShopItemS* item) {
  item->OnSelect.Subscribe(this, &ListShopItemS::SelectItem);
}

void ListShopItemS::OnItemDisplayed(ShopItemS* item, int /*index*/) {
  const ShopDataS* data = item->HoldingData();
  if (data && data->IsUsing()) {
    SelectItem(item);
  } else {
    item->Select(false);
  }
}

void ListShopItemS::SelectItem(ShopItemS* item) {
  if (ShopItemS* last = selectingItem.Get(); last && last != item) last->Select(false);
  selectingItem = item;
  if (!item) return;
  item->Select(true);
  if (ShopPreviewS* preview = Preview.Get()) preview->Preview(item->HoldingData(), false);
}

void ListShopItemS::OnDisplay() {
  // A selection left on a view that went spare is no selection.
  if (ShopItemS* item = selectingItem.Get(); item && !item->sceneObject().activeSelf()) {
    item->Select(false);
    selectingItem = nullptr;
  }
  FitContentHeight(itemParent.Get() ? *itemParent.Get() : transform(), static_cast<int>(UsingItems().size()),
                   0);
}
