#pragma once
// One row of the rank board: place, name and stage of a participant, a medal instead of the place
// number for the first places, and the player's own background on his row.
//
// Rows hold the manager's profile pointers only while SetData runs: they copy what they show, so a bot
// leaving (its profile reused by the next run) never changes a row behind the board's back.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kodo/gui/ui/item_view.h"
#include "npbot/common/profile_data.h"

namespace NPBot {

class RankItem : public KodoExtension::GUI::ItemView<const ProfileData*> {
 public:
  engine::Ref<engine::ui::Text> orderText;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> stageText;
  engine::Ref<engine::ui::Image> topImage;
  engine::Ref<engine::ui::Image> bgImage;
  std::string playerBgSprite;
  std::string botBgSprite;
  /// The background's colour on the player's row and on the others'. A plain colour (no sprite) draws
  /// from the glyph atlas, in one draw with the row's texts.
  engine::Color playerBgColor = engine::Color::White();
  engine::Color botBgColor = engine::Color::White();
  /// Medals for places 1, 2, ... in order.
  std::vector<std::string> topSprites;
  bool UpperCase = false;

  /// `index` is the 0-based place shown (the player's true place when his row stands in for a lower one).
  void SetData(const ProfileData* data, int index) override;

  /// Cuts `text` to what fits one line of `width` canvas units at `fontSize`, ending it with an
  /// ellipsis, measured as the renderer lays it out at `canvasScale`; false (untouched) when it fits
  /// already or there is no font.
  static bool FitOneLine(std::string& text, int fontSize, float width, float canvasScale);

  void OnCreate() override;

  static void Reflect(engine::TypeBuilder<RankItem>& t) {
    ItemView<const ProfileData*>::Reflect(t);
    t.Field("orderText", &RankItem::orderText)
        .Field("nameText", &RankItem::nameText)
        .Field("stageText", &RankItem::stageText)
        .Field("topImage", &RankItem::topImage)
        .Field("bgImage", &RankItem::bgImage)
        .Field("playerBgSprite", &RankItem::playerBgSprite)
        .Field("botBgSprite", &RankItem::botBgSprite)
        .Field("playerBgColor", &RankItem::playerBgColor)
        .Field("botBgColor", &RankItem::botBgColor)
        .Field("topSprites", &RankItem::topSprites)
        .Field("UpperCase", &RankItem::UpperCase);
  }

 private:
  void ShowName(const std::string& name);
};

}  // namespace NPBot
