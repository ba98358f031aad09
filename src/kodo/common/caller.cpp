/*
 * Compares game time with a stored opening time; a passing Call re-arms the gate through the
 * virtual ResetNextTime, so a subclass decides how long it stays closed.
 */
#include "kodo/common/caller.h"

#include <nlohmann/json.hpp>

#include "engine/core/time.h"

namespace KodoExtension {

float Caller::Now() { return static_cast<float>(engine::Time::time()); }

// Strictly greater: at exactly nextTime the gate is still closed.
bool Caller::CanCall() const { return Now() > nextTime_; }

bool Caller::Call() {
  const bool pass = Now() > nextTime_;
  if (pass) ResetNextTime();
  return pass;
}

float Caller::GetTimeLeft() const { return nextTime_ - Now(); }

void to_json(nlohmann::json& json, const Caller& caller) { json = {{"nextTime", caller.nextTime()}}; }

void from_json(const nlohmann::json& json, Caller& caller) {
  if (!json.is_object()) {
    throw nlohmann::json::type_error::create(302, "a caller must be an object, got " + json.dump(), &json);
  }
  if (json.contains("nextTime")) caller.SetNextTime(json.at("nextTime").get<float>());
}

}  // namespace KodoExtension
