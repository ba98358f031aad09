/*
 * Reflects the fields items share; a derived type such as BoosterS adds them through
 * Base<BaseData>.
 */
#include "game/datas/base_data.h"

void BaseData::Reflect(engine::TypeBuilder<BaseData>& t) {
  t.Field("ID", &BaseData::ID)
      .Field("Name", &BaseData::Name)
      .Field("Description", &BaseData::Description)
      .Field("Avatar", &BaseData::Avatar)
      .Field("SortPriority", &BaseData::SortPriority);
}
