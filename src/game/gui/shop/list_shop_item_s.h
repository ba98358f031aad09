#pragma once
// The shop's item list: the item in use of the catalogue shown starts selected, and selecting an item
// shows it on the selected tab's preview (nothing is bought or equipped by that).
#include "engine/core/object.h"
#include "game/gui/shop/shop_item_s.h"
#include "game/gui/shop/shop_preview_s.h"
#include "kodo/gui/ui/list_item_view.h"

class ListShopItemS : public KodoExtension::GUI::ListItemView<ShopItemS, ShopDataS*> {
 public:
  /// The preview of the selected tab.
  engine::Ref<ShopPreviewS> Preview;

  void SelectItem(ShopItemS* item);
  ShopItemS* SelectingItem() const { return selectingItem.Get(); }

  void OnCreate() override;

  static void Reflect(engine::TypeBuilder<ListShopItemS>& t) { ListItemView::Reflect(t); }

 protected:
  void OnItemSpawned(ShopItemS* item) override;
  void OnItemDisplayed(ShopItemS* item, int index) override;
  void OnDisplay() override;

 private:
  engine::Ref<ShopItemS> selectingItem;
};
