/*
 * Registers the component classes of the shop and the skin picker with the type registry, each
 * under a string equal to its class name.
 */
#include "game/gui/shop/register_shop_types.h"

#include "engine/assets/type_registry.h"
#include "game/gui/shop/list_shop_item_s.h"
#include "game/gui/shop/shop_gui_s.h"
#include "game/gui/shop/shop_item_s.h"
#include "game/gui/shop/shop_preview_s.h"
#include "game/gui/shop/skin_gui_s.h"
#include "game/gui/shop/tab_s.h"

void RegisterShopTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<ShopGUIS>("ShopGUIS");
  TypeRegistry::RegisterComponent<TabS>("TabS");
  TypeRegistry::RegisterComponent<ShopTabS>("ShopTabS");
  TypeRegistry::RegisterComponent<ListShopItemS>("ListShopItemS");
  TypeRegistry::RegisterComponent<ShopItemS>("ShopItemS");
  // The two concrete previews are registered, not their base ShopPreviewS, which is abstract: its
  // Apply and Hold are pure virtual.
  TypeRegistry::RegisterComponent<ShopPreviewSkinS>("ShopPreviewSkinS");
  TypeRegistry::RegisterComponent<ShopPreviewVehicleS>("ShopPreviewVehicleS");
  TypeRegistry::RegisterComponent<SkinGUIS>("SkinGUIS");
  TypeRegistry::RegisterComponent<SelectSkinListS>("SelectSkinListS");
  TypeRegistry::RegisterComponent<SkinItemS>("SkinItemS");
}
