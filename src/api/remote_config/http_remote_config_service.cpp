/*
 * Fetches a JSON object over HTTP and serves its entries as text from three layers: defaults_,
 * fetched_ and active_. Fetch sends the request, ReadReply parses the body in the first callback,
 * and TakeReply puts the result into fetched_ in the second. Activate then copies it to active_,
 * which GetValue searches before defaults_. Callbacks that need no request go through Later, which
 * shares alive_ with its posted tasks so that they do nothing once the service is destroyed.
 */
#include "api/remote_config/http_remote_config_service.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace API::RemoteConfig {
namespace {

// The phrases complete TakeReply's log sentence "the reply from ... is ...", so the article
// belongs here.
const char* JsonKind(const nlohmann::json& j) {
  if (j.is_discarded()) return "text that is not JSON";
  if (j.is_array()) return "an array";
  if (j.is_string()) return "a string";
  if (j.is_number()) return "a number";
  if (j.is_boolean()) return "a boolean";
  if (j.is_null()) return "null";
  return "an object";
}

// "<verb> N keys <why>: "a", "b" and M more" for the keys one limit dropped.
std::string Summary(const char* verb, const std::vector<std::string>& keys, const std::string& why) {
  // Bounds the log line: seven dropped keys print as five names "and 2 more".
  constexpr std::size_t kNamed = 5;
  std::string line = std::string(verb) + " " + std::to_string(keys.size()) +
                     (keys.size() == 1 ? " key " : " keys ") + why + ": ";
  for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i) line += (i ? ", " : "") + keys[i];
  if (keys.size() > kNamed) line += " and " + std::to_string(keys.size() - kNamed) + " more";
  return line;
}

std::string Named(const std::string& key) { return "\"" + LogText(key, 40) + "\""; }

std::string Bytes(std::size_t n) { return std::to_string(n) + " bytes"; }

}  // namespace

HttpRemoteConfigService::Reply HttpRemoteConfigService::ReadReply(
    std::string_view body, const std::set<std::string, std::less<>>& defaultKeys) {
  using Event = nlohmann::json::parse_event_t;
  Reply out;
  // Deeper values are cut while parsing, so that nothing later walks a deep tree (dump recurses).
  std::set<std::string, std::less<>> tooDeep;
  std::string current;  // the top-level key whose value is being read
  // The root object starts at depth 0 and a top-level value at depth 1. So 32 nested arrays are
  // kept, while the 33rd, at depth 33, is cut and marks its top-level key for skipping.
  const nlohmann::json::parser_callback_t limitDepth = [&](int depth, Event event, nlohmann::json& parsed) {
    if (event == Event::key && depth == 1) {
      current = parsed.get_ref<const std::string&>();
      tooDeep.erase(current);  // a repeated key: the last value is the one kept
    } else if ((event == Event::object_start || event == Event::array_start) && depth > kMaxValueDepth) {
      tooDeep.insert(current);
      return false;
    }
    return true;
  };
  nlohmann::json j;
  try {
    // Parsing is told not to throw and returns a discarded value for bad JSON. The catch turns a
    // library exception into the same value, so one check covers both.
    j = nlohmann::json::parse(body, limitDepth, false);
  } catch (const nlohmann::json::exception&) {
    j = nlohmann::json(nlohmann::json::value_t::discarded);
  }
  if (!j.is_object()) {
    out.error = JsonKind(j);
    return out;
  }

  std::vector<std::string> deep, longKeys, large;
  // The lists hold pointers to keys inside j, so j must outlive them and keep its entries.
  std::vector<std::pair<const std::string*, std::string>> known, others;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    nlohmann::json& value = it.value();
    if (key.size() > kMaxKeyBytes) {
      longKeys.push_back(Named(key) + " (" + Bytes(key.size()) + ")");
      continue;
    }
    if (tooDeep.count(key)) {
      deep.push_back(Named(key));
      continue;
    }
    // Strings are taken without their quotes, so the string "5" and the number 5 both become the
    // text 5. The replace handler keeps dump from throwing on invalid UTF-8.
    std::string text = value.is_string()
                           ? std::move(value.get_ref<std::string&>())
                           : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxValueBytes) {
      large.push_back(Named(key) + " (" + Bytes(text.size()) + ")");
      continue;
    }
    (defaultKeys.count(key) ? known : others).emplace_back(&key, std::move(text));
  }
  if (!deep.empty()) {
    out.dropped.push_back(Summary(
        "skipped", deep, "whose value nests deeper than " + std::to_string(kMaxValueDepth) + " levels"));
  }
  if (!longKeys.empty())
    out.dropped.push_back(Summary("skipped", longKeys, "longer than " + Bytes(kMaxKeyBytes)));
  if (!large.empty()) {
    out.dropped.push_back(Summary("skipped", large, "whose value is longer than " + Bytes(kMaxValueBytes)));
  }
  std::vector<std::string> overflow;
  // Keys with a default claim their places first. With 10 known and 300 other keys, all 10 and the
  // first 246 others are kept, and 54 go to overflow.
  for (auto* group : {&known, &others}) {
    for (auto& [key, text] : *group) {
      if (out.values.size() < kMaxKeys) {
        out.values.emplace(*key, std::move(text));
      } else {
        overflow.push_back(Named(*key));
      }
    }
  }
  if (!overflow.empty()) {
    out.dropped.push_back(Summary("dropped", overflow,
                                  "beyond the " + std::to_string(kMaxKeys) + " kept (of " +
                                      std::to_string(out.values.size() + overflow.size()) + " usable)"));
  }
  out.ok = true;
  return out;
}

HttpRemoteConfigService::HttpRemoteConfigService(std::string address, float timeoutSeconds)
    : address_(std::move(address)),
      timeoutSeconds_(timeoutSeconds),
      client_(std::make_unique<engine::HttpClient>()) {}

// Posted tasks share ownership of the flag, so they can still read it after this object is gone.
HttpRemoteConfigService::~HttpRemoteConfigService() {
  *alive_ = false;
  client_.reset();
}

// Without a runtime, fn runs before Later returns, so the methods here finish their state changes
// before calling it.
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

// Tests only for a frame loop, not whether the address answers. On failure done is called before
// this returns, otherwise on a later frame.
void HttpRemoteConfigService::CheckDependencies(std::function<void(bool, const std::string&)> done) {
  if (!engine::Runtime::Current()) {
    done(false, "no running runtime to complete requests on");
    return;
  }
  Later([done = std::move(done)] { done(true, ""); });
}

void HttpRemoteConfigService::SetDefaults(const std::map<std::string, RemoteData>& defaults,
                                          std::function<void()> done) {
  // Replaces the earlier set as a whole. Defaults are kept as text so that they pass through the
  // same ConfigValue conversions as fetched values.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_.emplace(key, ToText(value));
  Later(std::move(done));
}

void HttpRemoteConfigService::Fetch(double cacheSeconds, std::function<void(bool)> done) {
  const auto now = std::chrono::steady_clock::now();
  // A cacheSeconds of 0 goes on to a request. With 60 and a success 20 s ago, success is reported
  // without one, and status_ stays as it was.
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
  request.maxBodyBytes = kMaxReplyBytes;
  // The worker gets its own copy of the keys, since defaults_ belongs to the main thread and may
  // change while the reply is read.
  std::set<std::string, std::less<>> defaultKeys;
  for (const auto& entry : defaults_) defaultKeys.insert(entry.first);
  // Both callbacks share this slot: the first fills it off the frame and the second moves it out.
  auto reply = std::make_shared<Reply>();
  client_->Send(
      std::move(request),
      [reply, defaultKeys = std::move(defaultKeys)](engine::HttpResponse& response) {
        if (response.ok) *reply = ReadReply(response.body, defaultKeys);
        response.body = {};  // read: the frame has no use for it
      },
      [this, reply, done = std::move(done)](const engine::HttpResponse& response) {
        TakeReply(response, std::move(*reply), done);
      });
}

void HttpRemoteConfigService::TakeReply(const engine::HttpResponse& response, Reply reply,
                                        const std::function<void(bool)>& done) {
  const std::string where = engine::HttpClient::RedactedUrl(address_);
  // Tested before reply.ok, because after a failed transfer the reply was never read and its error
  // text is empty. Both failures leave fetched_, active_ and lastSuccess_ untouched, so earlier
  // values stay in use.
  if (!response.ok) {
    engine::Log::Warning("Remote configuration: fetch from " + where + " failed: " + response.error);
    status_ = LastFetchStatus::Failure;
    done(false);
    return;
  }
  if (!reply.ok) {
    engine::Log::Error("Remote configuration: the reply from " + where + " is " + reply.error +
                       ", not a JSON object of key -> value; nothing fetched");
    status_ = LastFetchStatus::Failure;
    done(false);
    return;
  }
  for (const std::string& line : reply.dropped) {
    engine::Log::Warning("Remote configuration: the reply from " + where + ": " + line);
  }
  // The new set replaces the old one rather than merging with it, so a key the server no longer
  // sends falls back to its default after Activate. Until then GetValue does not see these values.
  fetched_ = std::move(reply.values);
  fetchedPending_ = true;
  status_ = LastFetchStatus::Success;
  lastSuccess_ = std::chrono::steady_clock::now();
  done(true);
}

// Reports true only if a pending fetch differs from the active values. A second call without a new
// fetch changes nothing and reports false.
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
  // Only the names matter here, so emplace may ignore keys already present: defaults a, b and
  // active b, c give a, b, c.
  Values all = defaults_;
  for (const auto& [key, value] : active_) all.emplace(key, value);
  std::vector<std::string> keys;
  keys.reserve(all.size());
  for (const auto& entry : all) keys.push_back(entry.first);
  return keys;
}

// An active value hides the default even when its text is empty.
ConfigValue HttpRemoteConfigService::GetValue(std::string_view key) const {
  if (const auto it = active_.find(key); it != active_.end())
    return {it->second, ConfigValue::Source::Remote};
  if (const auto it = defaults_.find(key); it != defaults_.end())
    return {it->second, ConfigValue::Source::Default};
  return {};
}

}  // namespace API::RemoteConfig
