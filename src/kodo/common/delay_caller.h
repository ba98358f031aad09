#pragma once
// A gate that passes at most once per timeDelay seconds of game time.
#include <nlohmann/json_fwd.hpp>

#include "kodo/common/caller.h"

namespace KodoExtension {

class DelayCaller : public Caller {
 public:
  DelayCaller() = default;
  explicit DelayCaller(float timeDelay) : timeDelay_(timeDelay) {}

  /// Seconds between two passing calls.
  float timeDelay() const { return timeDelay_; }
  void SetDelayTime(float time) { timeDelay_ = time; }
  void SetTimeDelay(float time) { timeDelay_ = time; }

  /// nextTime = now + timeDelay.
  void ResetNextTime() override;

 private:
  float timeDelay_ = 0;
};

/// Fields "nextTime", "timeDelay"; absent ones keep their value. A negative delay is rejected with a
/// nlohmann::json::other_error naming the value.
void to_json(nlohmann::json& json, const DelayCaller& caller);
void from_json(const nlohmann::json& json, DelayCaller& caller);

}  // namespace KodoExtension
