#pragma once
// A gate by frame count: with delayNumber N, Check() answers false N times, then true once, and
// repeats with period N + 1 (N <= 0: true every time). Plain record.
#include <nlohmann/json_fwd.hpp>

namespace KodoExtension {

class FrameDelayer {
 public:
  FrameDelayer() = default;
  explicit FrameDelayer(int delayNumber) : delayNumber_(delayNumber) {}

  bool Check();

  int delayNumber() const { return delayNumber_; }
  void SetDelayNumber(int delayNumber) { delayNumber_ = delayNumber; }
  /// Checks counted since the last true answer.
  int count() const { return count_; }
  void SetCount(int count) { count_ = count; }

 private:
  int delayNumber_ = 0;
  int count_ = 0;
};

/// Fields "delayNumber", "count"; absent ones keep their value. Wrong types throw nlohmann::json exceptions.
void to_json(nlohmann::json& json, const FrameDelayer& delayer);
void from_json(const nlohmann::json& json, FrameDelayer& delayer);

}  // namespace KodoExtension
