/*
 * Keeps an animator's parameters in one vector sorted by hash, searched by binary search. The
 * first access of any kind builds it from the authored list, even through a const getter, which is
 * why the table is mutable. Setters go through Slot, which creates what is missing and refuses a
 * type clash; getters and ConsumeTrigger go through Find, which adds nothing beyond the authored
 * entries. A trigger shares boolValue with bools, so readers check the type before trusting it.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
  for (const auto& [value, name] : EnumNames<AnimatorParameterType>::kValues) {
    if (value == type) return name;
  }
  return "?";
}

// Hashes compare as signed ints, so those with the top bit set are negative and sort first.
bool ByHash(const Animator::Parameter& p, int id) { return p.hash < id; }

}  // namespace

void Animator::Build() const {
  // Nothing resets this flag, so changes to the authored list after the first use do not reach the
  // table.
  built_ = true;
  table_.reserve(parameters.size());
  for (const AnimatorParameterDef& def : parameters) {
    const int id = StringToHash(def.name);
    auto it = std::lower_bound(table_.begin(), table_.end(), id, ByHash);
    if (it != table_.end() && it->hash == id) {
      Log::Error("Animator on " + sceneObject().name() + ": parameter \"" + def.name +
                 "\" is listed twice (or shares its hash with \"" + it->name + "\"); the first is kept");
      continue;
    }
    Parameter p;
    p.hash = id;
    p.type = def.type;
    p.floatValue = def.defaultFloat;
    p.intValue = def.defaultInt;
    // Only a Bool takes defaultBool; a Trigger authored with it true still starts unset.
    p.boolValue = def.type == AnimatorParameterType::Bool && def.defaultBool;
    p.name = def.name;
    table_.insert(it, std::move(p));
  }
}

const Animator::Parameter* Animator::Find(int id) const {
  if (!built_) Build();
  auto it = std::lower_bound(table_.begin(), table_.end(), id, ByHash);
  return it != table_.end() && it->hash == id ? &*it : nullptr;
}

Animator::Parameter* Animator::FindMutable(int id) { return const_cast<Parameter*>(Find(id)); }

std::span<const Animator::Parameter> Animator::all() const {
  if (!built_) Build();
  return table_;
}

// The pointer aims into the vector and a later insertion can invalidate it, so callers write
// through it at once and don't keep it.
Animator::Parameter* Animator::Slot(int id, AnimatorParameterType type, std::string_view name) {
  if (!built_) Build();
  auto it = std::lower_bound(table_.begin(), table_.end(), id, ByHash);
  if (it == table_.end() || it->hash != id) {
    Parameter p;
    p.hash = id;
    p.type = type;
    p.name = std::string(name);
    // Inserting at the lower bound keeps the hash order that every search depends on.
    return &*table_.insert(it, std::move(p));
  }
  Parameter& p = *it;
  // Runs before the type check, so a parameter first set by hash gains its name even from a
  // refused set, and the error can show it instead of "#" and the number.
  if (p.name.empty() && !name.empty()) p.name = std::string(name);
  if (p.type == type) return &p;
  if (!p.mismatchReported) {
    p.mismatchReported = true;
    const std::string label = p.name.empty() ? "#" + std::to_string(p.hash) : "\"" + p.name + "\"";
    Log::Error("Animator on " + sceneObject().name() + ": parameter " + label + " is a " + TypeName(p.type) +
               ", so setting it as a " + TypeName(type) + " is ignored");
  }
  return nullptr;
}

void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Slot(id, AnimatorParameterType::Float, {})) p->floatValue = value;
}
void Animator::SetInteger(int id, int value) {
  if (Parameter* p = Slot(id, AnimatorParameterType::Int, {})) p->intValue = value;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* p = Slot(id, AnimatorParameterType::Bool, {})) p->boolValue = value;
}
void Animator::SetTrigger(int id) {
  if (Parameter* p = Slot(id, AnimatorParameterType::Trigger, {})) p->boolValue = true;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Slot(StringToHash(name), AnimatorParameterType::Float, name)) p->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = Slot(StringToHash(name), AnimatorParameterType::Int, name)) p->intValue = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Slot(StringToHash(name), AnimatorParameterType::Bool, name)) p->boolValue = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Slot(StringToHash(name), AnimatorParameterType::Trigger, name)) p->boolValue = true;
}

void Animator::ResetTrigger(int id) {
  // Resetting a trigger nobody set yet still declares it, as a set would.
  if (Parameter* p = Slot(id, AnimatorParameterType::Trigger, {})) p->boolValue = false;
}

bool Animator::ConsumeTrigger(int id) {
  Parameter* p = FindMutable(id);
  // Without the type check, consuming a Bool's id would clear that bool. An unknown id gives false
  // and is not declared, unlike in ResetTrigger.
  if (!p || p->type != AnimatorParameterType::Trigger || !p->boolValue) return false;
  p->boolValue = false;
  return true;
}

float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}
int Animator::GetInteger(int id) const {
  const Parameter* p = Find(id);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  // A set trigger reads as true here and stays set; only consuming or resetting clears it.
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
         p->boolValue;
}
bool Animator::IsTriggerSet(int id) const {
  const Parameter* p = Find(id);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

}  // namespace engine
