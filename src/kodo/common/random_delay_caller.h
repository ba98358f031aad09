#pragma once
// A gate whose interval is drawn anew, uniformly in [timeDelayMin, timeDelayMax] seconds, after each
// passing call (engine::Random). With max below min the interval is min.
#include <nlohmann/json_fwd.hpp>

#include "kodo/common/caller.h"

namespace KodoExtension {

class RandomDelayCaller : public Caller {
 public:
  RandomDelayCaller() = default;
  RandomDelayCaller(float timeDelayMin, float timeDelayMax)
      : timeDelayMin_(timeDelayMin), timeDelayMax_(timeDelayMax) {}

  float TimeDelayMin() const { return timeDelayMin_; }
  float TimeDelayMax() const { return timeDelayMax_; }
  void SetTime(float timeMin, float timeMax) {
    timeDelayMin_ = timeMin;
    timeDelayMax_ = timeMax;
  }

  /// nextTime = now + a uniform draw in [min, max].
  void ResetNextTime() override;

 private:
  float timeDelayMin_ = 0;
  float timeDelayMax_ = 0;
};

/// Fields "nextTime", "timeDelayMin", "timeDelayMax"; absent ones keep their value. Negative bounds or
/// min above max are rejected with a nlohmann::json::other_error naming the values.
void to_json(nlohmann::json& json, const RandomDelayCaller& caller);
void from_json(const nlohmann::json& json, RandomDelayCaller& caller);

}  // namespace KodoExtension
