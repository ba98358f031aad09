/*
 * Steps the counter behind the frame gate and carries it through JSON, so a restored gate can
 * resume partway through its cycle.
 */
#include "kodo/common/frame_delayer.h"

#include <nlohmann/json.hpp>

namespace KodoExtension {

bool FrameDelayer::Check() {
  const int c = count_;
  // With delayNumber_ 2 the count goes 0, 1, 2 and back to 0, and the answers are false, false,
  // true.
  count_ = c < delayNumber_ ? c + 1 : 0;
  return c >= delayNumber_;
}

void to_json(nlohmann::json& json, const FrameDelayer& delayer) {
  json = {{"delayNumber", delayer.delayNumber()}, {"count", delayer.count()}};
}

void from_json(const nlohmann::json& json, FrameDelayer& delayer) {
  if (!json.is_object()) {
    throw nlohmann::json::type_error::create(302, "a frame delayer must be an object, got " + json.dump(),
                                             &json);
  }
  if (json.contains("delayNumber")) delayer.SetDelayNumber(json.at("delayNumber").get<int>());
  if (json.contains("count")) delayer.SetCount(json.at("count").get<int>());
}

}  // namespace KodoExtension
