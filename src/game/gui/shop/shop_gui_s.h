#pragma once
// The shop: one tab per catalogue (skins, then vehicles), the selected catalogue's items, and a live
// preview per catalogue. A popup without pause: the ride goes on behind it. Every opening starts on
// the skins and shows the items in use on both previews.
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/datas/list_shop_data.h"
#include "game/gui/shop/list_shop_item_s.h"
#include "game/gui/shop/shop_preview_s.h"
#include "game/gui/shop/tab_s.h"
#include "kodo/gui/base_popup_gui.h"

class ShopGUIS : public KodoExtension::GUI::BasePopupGUI {
 public:
  engine::AssetRef<TabS> tabTemplate;
  engine::Ref<engine::Transform> tabParent;
  engine::Ref<ListShopItemS> shopItemManager;
  /// In catalogue order: the skin preview, then the vehicle preview.
  std::vector<engine::Ref<ShopPreviewS>> previews;
  /// Shown while the selected catalogue has no items.
  engine::Ref<engine::SceneObject> emptyGroup;

  /// The catalogues shown, skins then vehicles; one that did not load is left out.
  std::vector<ListShopDataS*> allShops() const;
  const std::vector<engine::Ref<TabS>>& SpawnedTabs() const { return spawnedTabs; }
  TabS* SelectingTab() const { return selectingTab.Get(); }

  void Open() override;
  void OnSelectTab(TabS* tab);

  static void Reflect(engine::TypeBuilder<ShopGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePopupGUI>()
        .Field("tabTemplate", &ShopGUIS::tabTemplate)
        .Field("tabParent", &ShopGUIS::tabParent)
        .Field("shopItemManager", &ShopGUIS::shopItemManager)
        .Field("previews", &ShopGUIS::previews)
        .Field("emptyGroup", &ShopGUIS::emptyGroup);
  }

 private:
  void Init();

  engine::Ref<TabS> selectingTab;
  std::vector<engine::Ref<TabS>> spawnedTabs;
  bool isInitialized = false;
  engine::LogOnce emptyTold_;
};
