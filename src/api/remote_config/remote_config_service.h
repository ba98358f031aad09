#pragma once
// The remote configuration service, as the manager uses it. Every asynchronous call completes on
// the main thread, on a later frame; a destroyed service never calls back.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "api/remote_config/config_value.h"
#include "api/remote_config/remote_data.h"

namespace API::RemoteConfig {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  /// `available` false (with a reason for the log) when the service cannot be used at all.
  virtual void CheckDependencies(std::function<void(bool available, const std::string& why)> done) = 0;
  /// Replaces the in-app defaults.
  virtual void SetDefaults(const std::map<std::string, RemoteData>& defaults, std::function<void()> done) = 0;
  /// Fetches unless a successful fetch is younger than `cacheSeconds` (0: always ask the server).
  /// Fetched values take effect only when activated.
  virtual void Fetch(double cacheSeconds, std::function<void(bool success)> done) = 0;
  virtual LastFetchStatus lastFetchStatus() const = 0;
  /// Makes the last fetched values the active ones; `changed` tells whether any value differs.
  virtual void Activate(std::function<void(bool changed)> done) = 0;

  /// Every key with a default or an active value, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  /// The active value, else the default, else an empty static value.
  virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace API::RemoteConfig
