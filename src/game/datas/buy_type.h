#pragma once
// How a shop item button obtains its item; declared for the buttons, not read at run time.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

enum class BuyType { Coin = 0, Ads = 1 };

template <>
struct engine::EnumNames<BuyType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<BuyType, const char*>, 2> kValues{
      {{BuyType::Coin, "Coin"}, {BuyType::Ads, "Ads"}}};
};
