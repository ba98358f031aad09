#pragma once
// Event-name normalisation at the single sending point: every run of characters other than ASCII
// letters and digits becomes one "_", then the name is lower-cased. Parameter names are not touched.
#include <string>
#include <string_view>

namespace API::LogEvent {

class FirebaseAnaliticsExtension {
 public:
  static std::string ToFireBaseEvent(std::string_view eventName);
  /// The same into `out` (replaced), which keeps its room from one event to the next.
  static void ToFireBaseEvent(std::string_view eventName, std::string& out);
};

}  // namespace API::LogEvent
