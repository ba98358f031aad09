#pragma once
// The skin picker: every skin with its state; a locked or unowned skin is obtained here with coins or
// a rewarded ad (RewardButtonS), an owned one put in use. Complete, but nothing in the game opens it.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/datas/shop_data.h"
#include "game/widgets/reward_button_s.h"
#include "kodo/gui/base_pause_gui.h"
#include "kodo/gui/ui/item_view.h"
#include "kodo/gui/ui/list_item_view.h"

class SkinItemS : public KodoExtension::GUI::ItemView<ShopDataS*> {
 public:
  engine::Ref<engine::ui::Image> avatarImage, bgImage;
  std::string useBg, unuseBg;
  /// Shown for a skin without a picture.
  std::string placeholderAvatar;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::SceneObject> lockedGroup, unlockedGroup, usingGroup;
  engine::Ref<engine::ui::Button> useButton;
  engine::Ref<RewardButtonS> rewardButton;

  void SetData(ShopDataS* data, int index) override;
  void ResetStates();
  void OnClickUse();
  void OwnSkin();

  void OnCreate() override;
  void OnFirstFrame() override { OnCreate(); }

  static void Reflect(engine::TypeBuilder<SkinItemS>& t) {
    t.Field("avatarImage", &SkinItemS::avatarImage)
        .Field("bgImage", &SkinItemS::bgImage)
        .Field("useBg", &SkinItemS::useBg)
        .Field("unuseBg", &SkinItemS::unuseBg)
        .Field("placeholderAvatar", &SkinItemS::placeholderAvatar)
        .Field("nameText", &SkinItemS::nameText)
        .Field("lockedGroup", &SkinItemS::lockedGroup)
        .Field("unlockedGroup", &SkinItemS::unlockedGroup)
        .Field("usingGroup", &SkinItemS::usingGroup)
        .Field("useButton", &SkinItemS::useButton)
        .Field("rewardButton", &SkinItemS::rewardButton);
  }

 private:
  void OnChangeUsing(const std::string& lastID, ShopDataS* now);
  void ShowUse();
  bool wired_ = false;
};

class SelectSkinListS : public KodoExtension::GUI::ListItemView<SkinItemS, ShopDataS*> {
 public:
  /// Height of one row, for the scroll content's height.
  float itemHeight = 150;

  static void Reflect(engine::TypeBuilder<SelectSkinListS>& t) {
    ListItemView::Reflect(t);
    t.Field("itemHeight", &SelectSkinListS::itemHeight);
  }

 protected:
  void OnDisplay() override;
};

class SkinGUIS : public KodoExtension::GUI::BasePauseGUI {
 public:
  engine::Ref<SelectSkinListS> list;

  void Open() override;

  static void Reflect(engine::TypeBuilder<SkinGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePauseGUI>().Field("list", &SkinGUIS::list);
  }
};
