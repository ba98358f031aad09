#include "api/analytics/analytics_record.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

namespace API::LogEvent {

std::string FormatIsoUtc(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = time_point_cast<milliseconds>(t);
  long long millis = ms.time_since_epoch().count() % 1000;
  std::time_t secs = system_clock::to_time_t(time_point_cast<seconds>(ms));
  if (millis < 0) {  // before 1970: keep the milliseconds positive
    millis += 1000;
    secs -= 1;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

std::string AnalyticsRecord::ToJsonLine() const {
  nlohmann::ordered_json j;
  switch (kind) {
    case Kind::Event: {
      j["name"] = name;
      nlohmann::ordered_json p = nlohmann::ordered_json::object();
      for (const Parameter& param : params) {
        std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
      }
      j["params"] = std::move(p);
      break;
    }
    case Kind::UserProperty: {
      nlohmann::ordered_json u = nlohmann::ordered_json::object();
      u[name] = text;
      j["user_property"] = std::move(u);
      break;
    }
    case Kind::SessionTimeout:
      j["session_timeout_seconds"] = number;
      break;
    case Kind::CollectionEnabled:
      j["collection_enabled"] = number != 0;
      break;
  }
  j["game_time"] = gameTime;
  j["real_time"] = realTime;
  j["wall_time"] = FormatIsoUtc(wallTime);
  // Replace, not throw, on invalid UTF-8: a bad name must not take the writer thread down.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace API::LogEvent
