#pragma once
// A tab of the shop, one per catalogue: it shows the catalogue's icon and its selected look, and a
// click on it while unselected raises OnSelect. Also ShopTabS, a marker with no behaviour.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/datas/list_shop_data.h"
#include "game/gui/shop/shop_preview_s.h"

class TabS : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> bgImage;
  engine::Ref<engine::ui::Image> avatarImage;
  /// Shows the UI strings' "shop.tab." + the catalogue's ID.
  engine::Ref<engine::ui::Text> titleText;
  /// [0] unselected, [1] selected.
  std::vector<std::string> bgSprites;
  /// Shown for a catalogue without a picture.
  std::string placeholderAvatar;
  engine::Event<TabS*> OnSelect;
  bool isSelected = false;

  ListShopDataS* ShopData() const { return shopData_.Get(); }
  ShopPreviewS* Preview() const { return preview_.Get(); }
  void SetPreview(ShopPreviewS* preview) { preview_ = preview; }

  void SetShopData(ListShopDataS* data);
  void Select() { Select(true); }
  void Deselect() { Select(false); }
  void Select(bool value);
  void Click();

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<TabS>& t) {
    t.Field("bgImage", &TabS::bgImage)
        .Field("avatarImage", &TabS::avatarImage)
        .Field("titleText", &TabS::titleText)
        .Field("bgSprites", &TabS::bgSprites)
        .Field("placeholderAvatar", &TabS::placeholderAvatar);
  }

 private:
  engine::Ref<ListShopDataS> shopData_;
  engine::Ref<ShopPreviewS> preview_;
};

class ShopTabS : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<ShopTabS>&) {}
};
