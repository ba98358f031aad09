#pragma once
// Values of the rider animator's parameters: the life/drive state ("State"), the one-shot action
// ("ActionType") and the jump tricks (a "JumpType" of t + 1 plays trick t; 0 is the plain jump).
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

enum class AnimationState { Drive = 0, Die = 1, Brake = 2 };
enum class ActionType { Jump = 0, SupperJump = 1, Boost = 2, Land = 3, Brake = 4 };
enum class JumpType { FlipBoard = 0, FlipSpin = 1, SpinBoard = 2 };

template <>
struct engine::EnumNames<AnimationState> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<AnimationState, const char*>, 3> kValues{
      {{AnimationState::Drive, "Drive"}, {AnimationState::Die, "Die"}, {AnimationState::Brake, "Brake"}}};
};

template <>
struct engine::EnumNames<ActionType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<ActionType, const char*>, 5> kValues{
      {{ActionType::Jump, "Jump"},
       {ActionType::SupperJump, "SupperJump"},
       {ActionType::Boost, "Boost"},
       {ActionType::Land, "Land"},
       {ActionType::Brake, "Brake"}}};
};

template <>
struct engine::EnumNames<JumpType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<JumpType, const char*>, 3> kValues{
      {{JumpType::FlipBoard, "FlipBoard"},
       {JumpType::FlipSpin, "FlipSpin"},
       {JumpType::SpinBoard, "SpinBoard"}}};
};
