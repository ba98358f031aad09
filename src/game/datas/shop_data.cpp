/*
 * Puts shop items in use, owns them and keeps their unlock progress in the settings store. Own
 * runs the inherited cascade, reports to analytics, then calls Use, which hands the item to its
 * catalogue to store and announce.
 */
#include "game/datas/shop_data.h"

#include <vector>

#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/datas/list_shop_data.h"

using API::LogEvent::FirebaseLogger;
using API::LogEvent::Parameter;

void ShopDataS::Use() {
  FirebaseLogger::LogEvent("use_shop_item", Parameter("id", ID));
  ListShopDataS* manager = Manager.Get();
  if (!manager) {
    engine::Log::Error("Shop item \"" + ID + "\": Manager \"" + Manager.path() +
                       "\" is not a shop catalogue; the item cannot be put in use");
    return;
  }
  manager->Use(this);
}

bool ShopDataS::IsUsing() const {
  const ListShopDataS* manager = Manager.Get();
  // Through Using(): with a stored ID of no item, the item standing in for it is the one in use.
  return manager && manager->Using() == this;
}

void ShopDataS::Own(const std::string& placement) {
  // False means a loop in the links, so nothing is reported or put in use. Linked shop items pass
  // through here during the cascade and select themselves first; this item's Use comes last, so it
  // ends up selected.
  if (!OwnFeature()) return;
  FirebaseLogger::LogEvent("own",
                           std::vector<Parameter>{Parameter("id", ID), Parameter("placement", placement)});
  Use();
}

int ShopDataS::UnlockProgress() const {
  return engine::SettingsStore::Current().GetInt(UnlockProgressKey(), 0);
}

void ShopDataS::SetUnlockProgress(int value) {
  engine::SettingsStore::Current().SetInt(UnlockProgressKey(), value);
}

float ShopDataS::UnlockPercent() const {
  // Also keeps the division below from a zero divisor. Progress 3 of 4 gives 0.75; the result is
  // not capped, so 6 of 4 gives 1.5.
  if (TotalUnlockProgress <= 0) return 1.0f;
  return static_cast<float>(UnlockProgress()) / static_cast<float>(TotalUnlockProgress);
}

void ShopDataS::Reflect(engine::TypeBuilder<ShopDataS>& t) {
  t.Base<LockedFeatureData>()
      .Field("Manager", &ShopDataS::Manager)
      .Field("Price", &ShopDataS::Price)
      .Field("TotalUnlockProgress", &ShopDataS::TotalUnlockProgress)
      .Field("UnlockStage", &ShopDataS::UnlockStage);
}
