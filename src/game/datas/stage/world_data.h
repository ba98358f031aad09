#pragma once
// One world: its stages in course order, and the theme applied when it loads.
#include "engine/assets/asset_ref.h"
#include "game/datas/list_base_data.h"
#include "game/datas/stage/stage_data.h"
#include "game/datas/stage/theme_config.h"

class WorldDataS : public ListBaseData<StageDataS> {
 public:
  /// May be empty (no theme change).
  engine::AssetRef<ThemeConfigS> Theme;
  /// Resource path of the music loop played while the world is loaded; empty keeps what plays.
  std::string BGMusic;

  /// The last stage in course order that is unlocked, or nullptr when none is.
  StageDataS* GetLastUnlockedStage() const;

  static void Reflect(engine::TypeBuilder<WorldDataS>& t);
};
