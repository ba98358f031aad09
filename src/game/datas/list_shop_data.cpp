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
  if (ShopDataS* data = GetData(UsingID())) return data;
  return Datas().empty() ? nullptr : Datas().front();
}

void ListShopDataS::Use(ShopDataS* data) {
  if (!data) {
    engine::Log::Error("Shop catalogue \"" + ID + "\": Use of no item ignored");
    return;
  }
  const std::string last = UsingID();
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
