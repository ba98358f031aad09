/*
 * Closes the gate for a fixed time after each passing call: one at 10 s with a 2 s delay blocks
 * until game time exceeds 12 s.
 */
#include "kodo/common/delay_caller.h"

#include <nlohmann/json.hpp>
#include <string>

namespace KodoExtension {

void DelayCaller::ResetNextTime() { SetNextTime(Now() + timeDelay_); }

void to_json(nlohmann::json& json, const DelayCaller& caller) {
  // Goes first because it assigns the whole object, which would wipe an earlier timeDelay; the
  // cast selects the base overload instead of recursing.
  to_json(json, static_cast<const Caller&>(caller));
  json["timeDelay"] = caller.timeDelay();
}

void from_json(const nlohmann::json& json, DelayCaller& caller) {
  from_json(json, static_cast<Caller&>(caller));
  if (!json.contains("timeDelay")) return;
  const float delay = json.at("timeDelay").get<float>();
  if (delay < 0) {
    throw nlohmann::json::other_error::create(
        501, "\"timeDelay\" must not be negative, got " + std::to_string(delay), &json);
  }
  caller.SetTimeDelay(delay);
}

}  // namespace KodoExtension
