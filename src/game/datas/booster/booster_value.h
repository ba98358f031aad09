#pragma once
// Values that grow with a level: boostValue + levelIncreaseValue x level. Building blocks for levelled
// boosters.
#include <string>

#include "engine/assets/type_registry.h"

template <class V>
struct LevelledBoosterValue {
  V boostValue = 0;
  V levelIncreaseValue = 0;

  V GetBoostValue(int level) const { return boostValue + levelIncreaseValue * static_cast<V>(level); }
  /// "+" for a value above 0, else empty.
  std::string GetDescriptionPrefix(int level) const { return GetBoostValue(level) > 0 ? "+" : ""; }
};

struct FloatBooster : LevelledBoosterValue<float> {
  static void Reflect(engine::TypeBuilder<FloatBooster>& t) {
    t.Field("boostValue", &FloatBooster::boostValue)
        .Field("levelIncreaseValue", &FloatBooster::levelIncreaseValue);
  }
};

struct IntBooster : LevelledBoosterValue<int> {
  static void Reflect(engine::TypeBuilder<IntBooster>& t) {
    t.Field("boostValue", &IntBooster::boostValue)
        .Field("levelIncreaseValue", &IntBooster::levelIncreaseValue);
  }
};
