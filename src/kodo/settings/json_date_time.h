#pragma once
// The stored form of a date and time: a JSON object {"value": <packed 64-bit date>} (see
// engine::DateTime::ToBinary). Converts to and from engine::DateTime implicitly.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/time/date_time.h"

namespace KodoExtension {

struct JsonDateTime {
  std::int64_t value = 0;

  JsonDateTime() = default;
  JsonDateTime(const engine::DateTime& dateTime)
      : value(dateTime.ToBinary()) {}  // NOLINT: implicit by design
  operator engine::DateTime() const { return engine::DateTime::FromBinary(value); }  // NOLINT
};

/// Writes {"value": n}.
void to_json(nlohmann::json& json, const JsonDateTime& date);
/// Needs an object whose "value" is an integer that fits 64 bits signed; throws nlohmann::json exceptions
/// otherwise (readers catch them).
void from_json(const nlohmann::json& json, JsonDateTime& date);

}  // namespace KodoExtension
