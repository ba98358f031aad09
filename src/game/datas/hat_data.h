/*
 * Adds a wearing slot and a model to the price, unlock and ownership data of a shop item.
 */
#pragma once
// A hat or glasses; no catalogue loads hats at run time yet.
#include <array>
#include <utility>

#include "engine/assets/asset_ref.h"
#include "engine/assets/field_codec.h"
#include "engine/core/scene_object.h"
#include "game/datas/shop_data.h"

enum class HatSlot { Hat = 0, Glass = 1 };

// Gives the field codec the text of each slot; a new enumerator needs its pair here and a larger
// array size.
template <>
struct engine::EnumNames<HatSlot> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<HatSlot, const char*>, 2> kValues{
      {{HatSlot::Hat, "Hat"}, {HatSlot::Glass, "Glass"}}};
};

class HatDataS : public ShopDataS {
 public:
  HatSlot Slot = HatSlot::Hat;
  /// Pooled model.
  engine::AssetRef<engine::SceneObject> ModelTemplate;

  static void Reflect(engine::TypeBuilder<HatDataS>& t) {
    t.Base<ShopDataS>().Field("Slot", &HatDataS::Slot).Field("ModelTemplate", &HatDataS::ModelTemplate);
  }
};
