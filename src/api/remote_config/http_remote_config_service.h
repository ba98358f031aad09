#pragma once
// The remote configuration service over HTTP: GET of a JSON object of key -> value from one
// address (http, https or file). Text values are kept as they are; numbers, bools and null as
// their JSON text; objects and arrays as compact JSON. An empty address fails every fetch.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "api/remote_config/remote_config_service.h"
#include "engine/net/http_client.h"

namespace API::RemoteConfig {

class HttpRemoteConfigService final : public RemoteConfigService {
 public:
  explicit HttpRemoteConfigService(std::string address, float timeoutSeconds = 5);
  ~HttpRemoteConfigService() override;

  void CheckDependencies(std::function<void(bool available, const std::string& why)> done) override;
  void SetDefaults(const std::map<std::string, RemoteData>& defaults, std::function<void()> done) override;
  void Fetch(double cacheSeconds, std::function<void(bool success)> done) override;
  LastFetchStatus lastFetchStatus() const override { return status_; }
  void Activate(std::function<void(bool changed)> done) override;
  std::vector<std::string> Keys() const override;
  ConfigValue GetValue(std::string_view key) const override;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;
  /// Runs `fn` on the main thread on a later frame, unless this service is gone by then.
  void Later(std::function<void()> fn);
  void OnReply(const engine::HttpResponse& response, const std::function<void(bool)>& done);

  std::string address_;
  float timeoutSeconds_;
  Values defaults_, fetched_, active_;
  bool fetchedPending_ = false;  // fetched values not activated yet
  LastFetchStatus status_ = LastFetchStatus::Pending;
  std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Last: its destructor waits for the worker threads, whose replies refer to the members above.
  std::unique_ptr<engine::HttpClient> client_;
};

}  // namespace API::RemoteConfig
