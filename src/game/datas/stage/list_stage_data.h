/*
 * Lists stages through the shared list base, registering nothing beyond what that base registers.
 */
#pragma once
// A plain stage catalogue.
#include "game/datas/list_base_data.h"
#include "game/datas/stage/stage_data.h"

class ListStageDataS : public ListBaseData<StageDataS> {
 public:
  static void Reflect(engine::TypeBuilder<ListStageDataS>& t) { t.Base<ListBaseData<StageDataS>>(); }
};
