#pragma once
// The analytics service the logger forwards to. Called on the main thread only; implementations must
// not block the frame.
#include <string>
#include <vector>

#include "api/analytics/parameter.h"

namespace API::LogEvent {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  /// Inactivity after which a new analytics visit starts, in seconds.
  virtual void SetSessionTimeoutDuration(double seconds) = 0;
  /// The service's standard login event ("login").
  virtual void LogLoginEvent() = 0;
  /// `name` is already normalised.
  virtual void LogEvent(const std::string& name, const std::vector<Parameter>& params) = 0;

 protected:
  AnalyticsService() = default;
  AnalyticsService(const AnalyticsService&) = default;
  AnalyticsService& operator=(const AnalyticsService&) = default;
};

}  // namespace API::LogEvent
