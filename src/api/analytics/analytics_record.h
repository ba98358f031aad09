#pragma once
// One line of analytics.jsonl (and one element of an upload batch). Captured on the frame, turned
// into JSON on the writer thread.
#include <chrono>
#include <string>
#include <vector>

#include "api/analytics/parameter.h"

namespace API::LogEvent {

struct AnalyticsRecord {
  enum class Kind { Event, UserProperty, SessionTimeout, CollectionEnabled };

  Kind kind = Kind::Event;
  /// Event name, or the user property's name.
  std::string name;
  std::vector<Parameter> params;
  /// The user property's value.
  std::string text;
  /// Session timeout in seconds, or 1/0 for the collection switch.
  double number = 0;
  /// Clocks at capture: game and real time in seconds since start, and the wall clock.
  double gameTime = 0;
  double realTime = 0;
  std::chrono::system_clock::time_point wallTime;

  /// One-line JSON, keys in a fixed order: {"name", "params", "game_time", "real_time", "wall_time"}
  /// for events; {"user_property": {name: value}}, {"session_timeout_seconds": n} or
  /// {"collection_enabled": b} followed by the same three clocks otherwise. Number parameters stay
  /// numbers; a number that is not finite is null, and invalid UTF-8 becomes U+FFFD.
  std::string ToJsonLine() const;
  /// The same line appended to `out`, which allocates nothing once `out` has room for it (the writer
  /// thread reuses one buffer for every line).
  void AppendJsonLine(std::string& out) const;
};

/// "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string FormatIsoUtc(std::chrono::system_clock::time_point t);
void AppendIsoUtc(std::chrono::system_clock::time_point t, std::string& out);

}  // namespace API::LogEvent
