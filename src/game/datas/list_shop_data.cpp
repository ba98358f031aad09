#include "game/datas/list_shop_data.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

std::string ListShopDataS::UsingID() const {
  return engine::SettingsStore::Current().GetString(UsingKey(), Datas().empty() ? "" : Datas().front()->ID);
}

void ListShopDataS::SetUsingID(const std::string& id) {
  engine::SettingsStore::Current().SetString(UsingKey(), id);
}

ShopDataS* ListShopDataS::Using() const {
  const std::string id = UsingID();
  if (ShopDataS* data = GetData(id)) return data;
  if (Datas().empty()) return nullptr;
  // An item taken out of the catalogue since it was stored: its first item stands in.
  staleTold_.Error(id, [&] {
    return "Shop catalogue \"" + ID + "\": the stored " + UsingKey() + " \"" + id +
           "\" names no item; using \"" + Datas().front()->ID + "\"";
  });
  return Datas().front();
}

void ListShopDataS::Use(ShopDataS* data) {
  if (!data) {
    engine::Log::Error("Shop catalogue \"" + ID + "\": Use of no item ignored");
    return;
  }
  // The item that was shown in use (a stand-in for a stored ID of no item), so its view lets go.
  const ShopDataS* before = Using();
  const std::string last = before ? before->ID : UsingID();
  SetUsingID(data->ID);
  OnChangeUsing.Invoke(last, data);
}

ShopDataS* ListShopDataS::LockedSkin() const {
  for (ShopDataS* data : Datas()) {
    if (!data->IsUnlocked()) return data;
  }
  return nullptr;
}

std::vector<ShopDataS*> ListShopDataS::GetCanOwnSkins() const {
  std::vector<ShopDataS*> result;
  for (ShopDataS* data : Datas()) {
    if (data->IsUnlocked() && !data->IsOwned()) result.push_back(data);
  }
  return result;
}
