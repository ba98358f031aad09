/*
 * Draws the next passing time and stores the two delay bounds beside the base gate's own fields.
 */
#include "kodo/common/random_delay_caller.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/random.h"

namespace KodoExtension {

void RandomDelayCaller::ResetNextTime() {
  // With bounds 1 and 3 and Now() at 10, the next time falls between 11 and 13.
  SetNextTime(Now() + engine::Random::Range(timeDelayMin_, timeDelayMax_));
}

void to_json(nlohmann::json& json, const RandomDelayCaller& caller) {
  to_json(json, static_cast<const Caller&>(caller));
  json["timeDelayMin"] = caller.TimeDelayMin();
  json["timeDelayMax"] = caller.TimeDelayMax();
}

void from_json(const nlohmann::json& json, RandomDelayCaller& caller) {
  from_json(json, static_cast<Caller&>(caller));
  // Starting from the current bounds lets a lone field be checked against the one kept: with 2 to
  // 5 set, a timeDelayMax of 1 is rejected.
  float min = caller.TimeDelayMin();
  float max = caller.TimeDelayMax();
  if (json.contains("timeDelayMin")) min = json.at("timeDelayMin").get<float>();
  if (json.contains("timeDelayMax")) max = json.at("timeDelayMax").get<float>();
  if (min < 0 || max < min) {
    throw nlohmann::json::other_error::create(501,
                                              "need 0 <= \"timeDelayMin\" <= \"timeDelayMax\", got " +
                                                  std::to_string(min) + " and " + std::to_string(max),
                                              &json);
  }
  caller.SetTime(min, max);
}

}  // namespace KodoExtension
