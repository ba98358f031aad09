#pragma once
// An animator's named parameters (float, int, bool, trigger), addressed by the hash of their name.
// Game code writes them; whatever plays the clips (a pose blender, a renderer) reads them and consumes
// the triggers. A parameter is created on its first set (or from the authored list) and keeps its
// type; setting it as another type is refused with one error line. Setting an existing parameter
// never allocates.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<AnimatorParameterType, const char*>, 4> kValues{
      {{AnimatorParameterType::Float, "Float"},
       {AnimatorParameterType::Int, "Int"},
       {AnimatorParameterType::Bool, "Bool"},
       {AnimatorParameterType::Trigger, "Trigger"}}};
};

/// An authored parameter with its starting value (the field that matches its type is used).
struct AnimatorParameterDef {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  static void Reflect(TypeBuilder<AnimatorParameterDef>& t) {
    t.Field("name", &AnimatorParameterDef::name)
        .Field("type", &AnimatorParameterDef::type)
        .Field("defaultFloat", &AnimatorParameterDef::defaultFloat)
        .Field("defaultInt", &AnimatorParameterDef::defaultInt)
        .Field("defaultBool", &AnimatorParameterDef::defaultBool);
  }
};

class Animator : public Component {
 public:
  struct Parameter {
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    /// Bool value, or whether a trigger is set.
    bool boolValue = false;
    /// Refused a set of another type once already (the error is written once).
    bool mismatchReported = false;
    /// Known when authored or set by name; empty when only the hash was ever seen.
    std::string name;
  };

  /// Authored parameters, created with their defaults before the first use.
  std::vector<AnimatorParameterDef> parameters;

  /// 32-bit FNV-1a of the name: stable across runs and builds, usable in constant expressions.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<std::uint8_t>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  void SetFloat(int id, float value);
  void SetInteger(int id, int value);
  void SetBool(int id, bool value);
  /// Stays set until consumed or reset.
  void SetTrigger(int id);
  void ResetTrigger(int id);
  /// True (and clears it) when the trigger was set.
  bool ConsumeTrigger(int id);

  /// 0 / false for a parameter that does not exist or has another type.
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  /// A bool's value, or whether a trigger is set.
  bool GetBool(int id) const;
  bool IsTriggerSet(int id) const;

  // By name: the same as hashing first; a parameter created this way remembers its name.
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  bool ConsumeTrigger(std::string_view name) { return ConsumeTrigger(StringToHash(name)); }

  /// The parameter, or nullptr.
  const Parameter* Find(int id) const;
  bool HasParameter(int id) const { return Find(id) != nullptr; }
  /// Every parameter, ordered by hash.
  std::span<const Parameter> all() const;

  static void Reflect(TypeBuilder<Animator>& t) { t.Field("parameters", &Animator::parameters); }

 private:
  // Sorted by hash; built from the authored list on first use.
  mutable std::vector<Parameter> table_;
  mutable bool built_ = false;

  void Build() const;
  Parameter* FindMutable(int id);
  /// The parameter of this hash with this type, created when missing; nullptr on a type clash.
  Parameter* Slot(int id, AnimatorParameterType type, std::string_view name);
};

}  // namespace engine
