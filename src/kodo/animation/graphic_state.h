/*
 * Defines the state that selects a configuration in GraphicAnim, with a table pairing each value
 * with its name.
 */
#pragma once
// The two states a screen's state animations move between.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

namespace KodoExtension::Animation {

// GraphicAnim treats whatever is not Visible as hidden, so a third value would get hiddenConfigs.
enum class GraphicState { Visible = 0, Hidden = 1 };

}  // namespace KodoExtension::Animation

template <>
struct engine::EnumNames<KodoExtension::Animation::GraphicState> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<KodoExtension::Animation::GraphicState, const char*>, 2> kValues{{
      {KodoExtension::Animation::GraphicState::Visible, "Visible"},
      {KodoExtension::Animation::GraphicState::Hidden, "Hidden"},
  }};
};
