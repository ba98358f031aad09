#pragma once
// A shop catalogue (skins or vehicles) and the item in use, stored under "using_item_" + the
// catalogue's ID; a fresh install uses the first item.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "game/datas/list_base_data.h"
#include "game/datas/shop_data.h"

class ListShopDataS : public ListBaseData<ShopDataS> {
 public:
  /// After the item in use changed: the ID used before (possibly the same) and the new item.
  static inline engine::Event<const std::string&, ShopDataS*> OnChangeUsing;

  /// Kept once made: the shop asks for it for every item it shows.
  const std::string& UsingKey() const {
    if (usingKeyFor_ != ID) {
      usingKey_ = "using_item_" + ID;
      usingKeyFor_ = ID;
    }
    return usingKey_;
  }
  /// The stored ID; the first item's ID when nothing is stored.
  std::string UsingID() const;
  void SetUsingID(const std::string& id);
  /// The item named by UsingID; the first item when it names none (the stored text is kept).
  ShopDataS* Using() const;

  /// Stores the item as in use and raises OnChangeUsing.
  virtual void Use(ShopDataS* data);
  /// The first item that is not unlocked, or nullptr.
  ShopDataS* LockedSkin() const;
  /// Unlocked but not owned, in catalogue order.
  std::vector<ShopDataS*> GetCanOwnSkins() const;

  static void Reflect(engine::TypeBuilder<ListShopDataS>& t) { t.Base<ListBaseData<ShopDataS>>(); }

 private:
  mutable engine::LogOnce staleTold_;
  mutable std::string usingKey_, usingKeyFor_;
};
