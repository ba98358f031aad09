/*
 * Registers the theme's fields by name on top of those of BaseData, so that engine reflection can
 * reach them.
 */
#include "game/datas/stage/theme_config.h"

void ThemeConfigS::Reflect(engine::TypeBuilder<ThemeConfigS>& t) {
  t.Base<BaseData>()
      .Field("FogColor", &ThemeConfigS::FogColor)
      .Field("MoveGround", &ThemeConfigS::MoveGround)
      .Field("EnvironmentEffectTemplate", &ThemeConfigS::EnvironmentEffectTemplate)
      .Field("SkyboxMaterial", &ThemeConfigS::SkyboxMaterial)
      .Field("GroundMaterial", &ThemeConfigS::GroundMaterial);
}
