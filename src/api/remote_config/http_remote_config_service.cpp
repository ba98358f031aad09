#include "api/remote_config/http_remote_config_service.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace API::RemoteConfig {
namespace {

const char* JsonKind(const nlohmann::json& j) {
  if (j.is_discarded()) return "text that is not JSON";
  if (j.is_array()) return "an array";
  if (j.is_string()) return "a string";
  if (j.is_number()) return "a number";
  if (j.is_boolean()) return "a boolean";
  if (j.is_null()) return "null";
  return "an object";
}

}  // namespace

HttpRemoteConfigService::HttpRemoteConfigService(std::string address, float timeoutSeconds)
    : address_(std::move(address)),
      timeoutSeconds_(timeoutSeconds),
      client_(std::make_unique<engine::HttpClient>()) {}

HttpRemoteConfigService::~HttpRemoteConfigService() {
  *alive_ = false;
  client_.reset();
}

void HttpRemoteConfigService::Later(std::function<void()> fn) {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) {
    fn();  // no frame loop to wait for
    return;
  }
  rt->mainThread().Post([alive = alive_, fn = std::move(fn)] {
    if (*alive) fn();
  });
}

void HttpRemoteConfigService::CheckDependencies(std::function<void(bool, const std::string&)> done) {
  if (!engine::Runtime::Current()) {
    done(false, "no running runtime to complete requests on");
    return;
  }
  Later([done = std::move(done)] { done(true, ""); });
}

void HttpRemoteConfigService::SetDefaults(const std::map<std::string, RemoteData>& defaults,
                                          std::function<void()> done) {
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_.emplace(key, ToText(value));
  Later(std::move(done));
}

void HttpRemoteConfigService::Fetch(double cacheSeconds, std::function<void(bool)> done) {
  const auto now = std::chrono::steady_clock::now();
  if (lastSuccess_ && cacheSeconds > 0 &&
      std::chrono::duration<double>(now - *lastSuccess_).count() < cacheSeconds) {
    Later([done = std::move(done)] { done(true); });
    return;
  }
  status_ = LastFetchStatus::Pending;
  if (address_.empty()) {
    engine::Log::Warning("Remote configuration: no address configured; the in-app defaults stay in use");
    status_ = LastFetchStatus::Failure;
    Later([done = std::move(done)] { done(false); });
    return;
  }
  engine::HttpRequest request;
  request.url = address_;
  request.timeoutSeconds = timeoutSeconds_;
  client_->Send(std::move(request), [this, done = std::move(done)](const engine::HttpResponse& response) {
    OnReply(response, done);
  });
}

void HttpRemoteConfigService::OnReply(const engine::HttpResponse& response,
                                      const std::function<void(bool)>& done) {
  const std::string where = engine::HttpClient::RedactedUrl(address_);
  if (!response.ok) {
    engine::Log::Warning("Remote configuration: fetch from " + where + " failed: " + response.error);
    status_ = LastFetchStatus::Failure;
    done(false);
    return;
  }
  const nlohmann::json j = nlohmann::json::parse(response.body, nullptr, false);
  if (!j.is_object()) {
    engine::Log::Error("Remote configuration: the reply from " + where + " is " + JsonKind(j) +
                       ", not a JSON object of key -> value; nothing fetched");
    status_ = LastFetchStatus::Failure;
    done(false);
    return;
  }
  fetched_.clear();
  for (const auto& [key, value] : j.items()) {
    fetched_.emplace(key, value.is_string()
                              ? value.get<std::string>()
                              : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  fetchedPending_ = true;
  status_ = LastFetchStatus::Success;
  lastSuccess_ = std::chrono::steady_clock::now();
  done(true);
}

void HttpRemoteConfigService::Activate(std::function<void(bool)> done) {
  bool changed = false;
  if (fetchedPending_) {
    changed = fetched_ != active_;
    active_ = fetched_;
    fetchedPending_ = false;
  }
  Later([done = std::move(done), changed] { done(changed); });
}

std::vector<std::string> HttpRemoteConfigService::Keys() const {
  Values all = defaults_;
  for (const auto& [key, value] : active_) all.emplace(key, value);
  std::vector<std::string> keys;
  keys.reserve(all.size());
  for (const auto& entry : all) keys.push_back(entry.first);
  return keys;
}

ConfigValue HttpRemoteConfigService::GetValue(std::string_view key) const {
  if (const auto it = active_.find(key); it != active_.end())
    return {it->second, ConfigValue::Source::Remote};
  if (const auto it = defaults_.find(key); it != defaults_.end())
    return {it->second, ConfigValue::Source::Default};
  return {};
}

}  // namespace API::RemoteConfig
