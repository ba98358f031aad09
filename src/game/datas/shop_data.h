#pragma once
// A shop item: a lockable feature with a coin price and an unlock-progress counter (stored under
// "get_skin_progress_" + ID). Owning it also puts it in use in its catalogue.
#include <string>

#include "engine/assets/asset_ref.h"
#include "game/datas/locked_feature_data.h"

class ListShopDataS;

class ShopDataS : public LockedFeatureData {
 public:
  /// The catalogue that holds the item; must be the one that lists it.
  engine::AssetRef<ListShopDataS> Manager;
  /// In coins.
  int Price = 0;
  /// Progress points needed before play can unlock it.
  int TotalUnlockProgress = 0;
  /// Authoring data; nothing reads it at run time.
  int UnlockStage = 0;

  /// Sends "use_shop_item" and makes this the item in use of its catalogue.
  void Use();
  bool IsUsing() const;
  /// The base ownership, then "own" with the placement, then Use().
  void Own(const std::string& placement) override;

  std::string UnlockProgressKey() const { return "get_skin_progress_" + ID; }
  int UnlockProgress() const;
  void SetUnlockProgress(int value);
  /// Progress over TotalUnlockProgress; 1 for an item that needs no progress.
  float UnlockPercent() const;
  bool CanUnlock() const { return UnlockProgress() >= TotalUnlockProgress; }

  static void Reflect(engine::TypeBuilder<ShopDataS>& t);
};
