/*
 * Binds the generic catalogue to boosters; loading, lookup by ID and item order come from
 * ListBaseData.
 */
#pragma once
// The booster catalogue.
#include "game/datas/booster/booster.h"
#include "game/datas/list_base_data.h"

class ListBoosterS : public ListBaseData<BoosterS> {
 public:
  static void Reflect(engine::TypeBuilder<ListBoosterS>& t) { t.Base<ListBaseData<BoosterS>>(); }
};
