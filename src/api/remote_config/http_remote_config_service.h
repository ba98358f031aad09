#pragma once
// The remote configuration service over HTTP: GET of a JSON object of key -> value from one
// address (http, https or file). Text values are kept as they are; numbers, bools and null as
// their JSON text; objects and arrays as compact JSON. An empty address fails every fetch.
//
// A reply is read on the HTTP worker thread, never on the frame, and within these limits (each
// one that is hit is logged with the limit and what was dropped; the rest of the reply is kept):
// - the reply is at most kMaxReplyBytes, or the fetch fails;
// - a value nests at most kMaxValueDepth arrays/objects deep, else that key is skipped;
// - a key is at most kMaxKeyBytes long and its value's text at most kMaxValueBytes, else skipped;
// - at most kMaxKeys keys are kept: keys with an in-app default first, then the others in key order.
// A skipped key reads as its in-app default, as if the server had not sent it.
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "api/remote_config/remote_config_service.h"
#include "engine/net/http_client.h"

namespace API::RemoteConfig {

class HttpRemoteConfigService final : public RemoteConfigService {
 public:
  // Real replies hold a few short values and one ad-settings record of some hundred bytes.
  static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
  static constexpr int kMaxValueDepth = 32;
  static constexpr std::size_t kMaxKeyBytes = 256;
  static constexpr std::size_t kMaxValueBytes = 16 * 1024;
  static constexpr std::size_t kMaxKeys = 256;

  using Values = std::map<std::string, std::string, std::less<>>;

  /// A reply body as read: the values, or why there are none; the log lines of the limits hit.
  struct Reply {
    bool ok = false;
    std::string error;  // when not ok: what the body is instead of a JSON object
    Values values;
    std::vector<std::string> dropped;  // one line per limit that was hit
  };
  /// Reads a body within the limits above. Touches nothing else, so it runs on any thread.
  static Reply ReadReply(std::string_view body, const std::set<std::string, std::less<>>& defaultKeys);

  explicit HttpRemoteConfigService(std::string address, float timeoutSeconds = 5);
  ~HttpRemoteConfigService() override;

  void CheckDependencies(std::function<void(bool available, const std::string& why)> done) override;
  void SetDefaults(const std::map<std::string, RemoteData>& defaults, std::function<void()> done) override;
  void Fetch(double cacheSeconds, std::function<void(bool success)> done) override;
  LastFetchStatus lastFetchStatus() const override { return status_; }
  void Activate(std::function<void(bool changed)> done) override;
  std::vector<std::string> Keys() const override;
  ConfigValue GetValue(std::string_view key) const override;

  /// The main-thread half of a fetch: takes what ReadReply made of a reply (Fetch calls it; fuzzing
  /// hands bodies in here without a server).
  void TakeReply(const engine::HttpResponse& response, Reply reply, const std::function<void(bool)>& done);

 private:
  /// Runs `fn` on the main thread on a later frame, unless this service is gone by then.
  void Later(std::function<void()> fn);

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
