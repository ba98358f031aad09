#pragma once
// Time gates on game time (seconds, scaled): an action may happen once game time has passed
// nextTime. Plain records, authored on templates through to_json/from_json.
#include <nlohmann/json_fwd.hpp>

namespace KodoExtension {

class Caller {
 public:
  Caller() = default;
  virtual ~Caller() = default;
  Caller(const Caller&) = default;
  Caller& operator=(const Caller&) = default;

  /// Game time is past nextTime.
  bool CanCall() const;
  /// Answers CanCall() as it was on entry; when it passes, ResetNextTime() re-arms the gate.
  bool Call();
  /// Re-arms the gate from now. The plain Caller never re-arms: it stays open until SetNextTime.
  virtual void ResetNextTime() {}
  void SetNextTime(float nextTime) { nextTime_ = nextTime; }
  float nextTime() const { return nextTime_; }
  /// Seconds until the gate opens; negative once it has.
  float GetTimeLeft() const;

 protected:
  /// Game time in seconds as the gates read it.
  static float Now();

 private:
  float nextTime_ = 0;
};

/// Field "nextTime"; an absent field keeps its value. A non-object or a wrong type throws a
/// nlohmann::json exception (the template reader reports it with the file).
void to_json(nlohmann::json& json, const Caller& caller);
void from_json(const nlohmann::json& json, Caller& caller);

}  // namespace KodoExtension
