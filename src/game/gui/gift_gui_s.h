#pragma once
// The gift popup: a booster or shop item offered for a rewarded ad. The gift is granted at most once
// per set-up; closing shows an interstitial and grants nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/booster/booster_manager_s.h"
#include "game/widgets/buy_button_s.h"
#include "kodo/gui/base_pause_gui.h"

class GiftGUIS : public KodoExtension::GUI::BasePauseGUI {
 public:
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> descText;
  engine::Ref<engine::ui::Image> avatarImage;
  engine::Ref<engine::ui::Button> getButton;
  engine::Ref<engine::ui::Button> closeButton;
  /// Coin purchase, shown only for offers that may be bought.
  engine::Ref<BuyButtonS> buyButton;
  /// The popup's frame; its sprite comes from popupSprites by gift type.
  engine::Ref<engine::ui::Image> popupImage;
  std::vector<std::string> popupSprites;
  /// The offered item, also the rewarded-ad placement.
  std::string id;
  std::function<void()> OnGet;

  using BasePauseGUI::SetUp;
  void SetUp() override;
  /// `canBuy` shows the coin purchase button at `price`.
  void SetUp(const std::string& giftId, const std::string& name, const std::string& desc, int price,
             const std::string& avatar, bool canBuy, GiftType giftType,
             std::function<void()> successCallback);
  void OnClickGet();
  void OnClickClose();
  /// The buy button has spent the price.
  void OnBuy();
  void GetReward();

  static void Reflect(engine::TypeBuilder<GiftGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePauseGUI>()
        .Field("nameText", &GiftGUIS::nameText)
        .Field("descText", &GiftGUIS::descText)
        .Field("avatarImage", &GiftGUIS::avatarImage)
        .Field("getButton", &GiftGUIS::getButton)
        .Field("closeButton", &GiftGUIS::closeButton)
        .Field("buyButton", &GiftGUIS::buyButton)
        .Field("popupImage", &GiftGUIS::popupImage)
        .Field("popupSprites", &GiftGUIS::popupSprites);
  }
};
