#pragma once
// One item of the shop list in one of four states (locked, unlocked, owned, in use). A click previews
// it; an unlocked item is owned (and put in use) for a rewarded ad, an owned one is put in use.
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/datas/shop_data.h"
#include "kodo/gui/ui/item_view.h"

class ShopItemS : public KodoExtension::GUI::ItemView<ShopDataS*> {
 public:
  /// The four states, as the view shows them.
  enum class State { Locked, Unlocked, Owned, Using };

  engine::Ref<engine::ui::Image> bgImage;
  std::string normalBgSprite, usingBgSprite, lockedBgSprite;
  engine::Ref<engine::ui::Image> avatarImage;
  /// Shown for an item without a picture.
  std::string placeholderAvatar;
  /// Get the item for a rewarded ad.
  engine::Ref<engine::ui::Button> watchButton;
  engine::Ref<engine::ui::Button> equipButton;
  engine::Ref<engine::SceneObject> selectedGroup, usingGroup, lockedGroup;
  bool isSelected = false;
  engine::Event<ShopItemS*> OnSelect;

  static State StateOf(const ShopDataS& data);

  void SetData(ShopDataS* data, int index) override;
  void ResetStates();
  void Select(bool value);
  /// Raises OnSelect: the list selects the view and previews its item.
  void Preview() { OnSelect.Invoke(this); }
  void OnClick();
  void OnClickWatch();
  void OnClickEquip();

  void OnCreate() override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<ShopItemS>& t) {
    t.Field("bgImage", &ShopItemS::bgImage)
        .Field("normalBgSprite", &ShopItemS::normalBgSprite)
        .Field("usingBgSprite", &ShopItemS::usingBgSprite)
        .Field("lockedBgSprite", &ShopItemS::lockedBgSprite)
        .Field("avatarImage", &ShopItemS::avatarImage)
        .Field("placeholderAvatar", &ShopItemS::placeholderAvatar)
        .Field("watchButton", &ShopItemS::watchButton)
        .Field("equipButton", &ShopItemS::equipButton)
        .Field("selectedGroup", &ShopItemS::selectedGroup)
        .Field("usingGroup", &ShopItemS::usingGroup)
        .Field("lockedGroup", &ShopItemS::lockedGroup);
  }

 private:
  void OnChangeUsing(const std::string& lastID, ShopDataS* now);
  bool wired_ = false;
};
