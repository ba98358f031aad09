#pragma once
// The remote configuration service's current value of a key, through the scene's manager. Without a
// manager or service, or when the value does not convert, the zero value (with an error line).
#include <string>

namespace API::RemoteConfig {

class RemoteConfigHelper {
 public:
  static bool GetBool(const std::string& key);
  /// From the service's 64-bit integer; values outside int fail.
  static int GetInt(const std::string& key);
  /// From the service's double.
  static float GetFloat(const std::string& key);
  static std::string GetString(const std::string& key);
};

}  // namespace API::RemoteConfig
