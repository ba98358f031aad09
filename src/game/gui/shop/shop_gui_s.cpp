/*
 * Runs the shop screen: builds one tab per loaded catalogue on the first successful opening, then
 * routes each tab selection to the item list and the previews. Open calls Init until it has
 * succeeded or found no tab template, and then selects the first tab. OnSelectTab serves both that
 * call and the tabs' own OnSelect event, and selectingTab carries the previous choice from one
 * call to the next.
 */
#include "game/gui/shop/shop_gui_s.h"

#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "game/datas/data_manager_s.h"

std::vector<ListShopDataS*> ShopGUIS::allShops() const {
  std::vector<ListShopDataS*> shops;
  const DataManagerS* data = DataManagerS::Ins();
  if (!data) return shops;
  shops.reserve(2);
  if (ListShopDataS* skins = data->ShopSkins()) shops.push_back(skins);
  if (ListShopDataS* bikes = data->BikeDatas()) shops.push_back(bikes);
  return shops;
}

void ShopGUIS::Open() {
  BasePopupGUI::Open();
  if (!isInitialized) Init();
  // On a reopening selectingTab still holds the tab left last time, so OnSelectTab first deselects
  // it and resets its preview.
  if (!spawnedTabs.empty()) OnSelectTab(spawnedTabs.front().Get());
  const std::vector<ListShopDataS*> shops = allShops();
  for (std::size_t i = 0; i < previews.size() && i < shops.size(); ++i) {
    // Renewing applies the item in use again even when the preview already holds it, which the tab
    // selection above does not do.
    if (ShopPreviewS* preview = previews[i].Get()) preview->Preview(shops[i]->Using(), true);
  }
}

void ShopGUIS::Init() {
  const std::vector<ListShopDataS*> shops = allShops();
  // Catalogues still loading: tried again at the next opening.
  if (shops.empty()) {
    engine::Log::Error("ShopGUIS: no shop catalogue is loaded; the shop opens empty");
    if (ListShopItemS* list = shopItemManager.Get()) list->Display({});
    if (engine::SceneObject* e = emptyGroup.Get()) e->SetActive(true);
    return;
  }
  const TabS* prototype = tabTemplate.Get();
  if (!prototype) {
    engine::Log::Error("ShopGUIS: tab template \"" + tabTemplate.path() +
                       "\" is missing; the shop has no tabs");
    // Unlike the case of no catalogues, a missing template is final: later openings do not try
    // again.
    isInitialized = true;
    return;
  }
  engine::Transform* parent = tabParent.Get();
  for (std::size_t i = 0; i < shops.size(); ++i) {
    TabS* tab = engine::Instantiate(*prototype, parent ? &parent->sceneObject() : &sceneObject());
    if (!tab) continue;
    tab->SetShopData(shops[i]);
    tab->OnSelect.Subscribe(this, &ShopGUIS::OnSelectTab);
    tab->Select(false);
    // Previews pair with tabs by index; a tab beyond the end of the list gets none.
    tab->SetPreview(i < previews.size() ? previews[i].Get() : nullptr);
    spawnedTabs.emplace_back(tab);
  }
  isInitialized = true;
}

// Restores the tab being left before showing the new one. A null tab just clears the selection and
// leaves the list as it was.
void ShopGUIS::OnSelectTab(TabS* tab) {
  if (TabS* last = selectingTab.Get()) {
    last->Deselect();
    // Whatever was only looked at goes; the preview shows what is worn again.
    if (ShopPreviewS* preview = last->Preview(); preview && last->ShopData())
      preview->Preview(last->ShopData()->Using(), false);
  }
  selectingTab = tab;
  if (!tab) return;
  tab->Select();
  ListShopDataS* shop = tab->ShopData();
  const bool empty = !shop || shop->Datas().empty();
  if (engine::SceneObject* e = emptyGroup.Get()) e->SetActive(empty);
  if (empty && shop)
    emptyTold_.Warning(shop->ID, [&] { return "ShopGUIS: catalogue \"" + shop->ID + "\" has no items"; });
  // Each preview is shown only while its tab is.
  for (const auto& t : spawnedTabs)
    if (TabS* other = t.Get(); other && other->Preview()) other->Preview()->SetShown(other == tab);
  if (ListShopItemS* list = shopItemManager.Get()) {
    // Set before Display, because selecting the item in use while the list fills shows it on this
    // preview.
    list->Preview = tab->Preview();
    if (shop) {
      list->Display(shop->Datas());
    } else {
      list->Display({});
    }
  }
}
