/*
 * Maps a JsonDateTime to and from a JSON object with a single integer field, refusing numbers that
 * int64 cannot hold.
 */
#include "kodo/settings/json_date_time.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace KodoExtension {

void to_json(nlohmann::json& json, const JsonDateTime& date) { json = nlohmann::json{{"value", date.value}}; }

void from_json(const nlohmann::json& json, JsonDateTime& date) {
  // at() throws when the key is missing or the JSON is not an object.
  const nlohmann::json& value = json.at("value");
  // get<int64_t> would quietly truncate 1.5 or wrap an unsigned value past the int64 range.
  if (!value.is_number_integer() ||
      (value.is_number_unsigned() &&
       value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
    throw nlohmann::json::type_error::create(302, "\"value\" is not a 64-bit integer: " + value.dump(),
                                             &json);
  }
  // Assigned only after the checks, so a throw leaves date unchanged.
  date.value = value.get<std::int64_t>();
}

}  // namespace KodoExtension
