#include "api/analytics/analytics_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace API::LogEvent {
namespace {

// Written by hand rather than through a JSON document: a document allocates for every key and value,
// and this runs for every record while frames are counted.

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one (overlong forms, surrogates and
// code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return n;
}

void AppendString(std::string_view s, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      if (const std::size_t n = Utf8Length(s, i)) {
        out.append(s.data() + i, n);
        i += n;
      } else {
        out += "\xEF\xBF\xBD";  // one replacement character per invalid byte
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
          out.append(escaped, sizeof escaped);
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

// Shortest text that reads back as the same double; a whole number keeps a ".0" so that it stays a
// floating-point number for readers that tell the two apart.
void AppendNumber(double v, std::string& out) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  const std::string_view text(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendKey(std::string_view key, std::string& out) {
  AppendString(key, out);
  out += ':';
}

}  // namespace

void AppendIsoUtc(std::chrono::system_clock::time_point t, std::string& out) {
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
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900,
                              tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  if (n > 0)
    out.append(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

std::string FormatIsoUtc(std::chrono::system_clock::time_point t) {
  std::string out;
  AppendIsoUtc(t, out);
  return out;
}

void AnalyticsRecord::AppendJsonLine(std::string& out) const {
  out += '{';
  switch (kind) {
    case Kind::Event: {
      AppendKey("name", out);
      AppendString(name, out);
      out += ',';
      AppendKey("params", out);
      out += '{';
      // A name given twice keeps its first place and its last value, as an object built key by key
      // does.
      bool first = true;
      for (std::size_t i = 0; i < params.size(); ++i) {
        bool seenBefore = false;
        for (std::size_t k = 0; k < i && !seenBefore; ++k) seenBefore = params[k].name == params[i].name;
        if (seenBefore) continue;
        const Parameter* last = &params[i];
        for (std::size_t k = i + 1; k < params.size(); ++k) {
          if (params[k].name == params[i].name) last = &params[k];
        }
        if (!first) out += ',';
        first = false;
        AppendKey(params[i].name, out);
        if (const auto* s = std::get_if<std::string>(&last->value)) {
          AppendString(*s, out);
        } else {
          AppendNumber(std::get<double>(last->value), out);
        }
      }
      out += '}';
      break;
    }
    case Kind::UserProperty:
      AppendKey("user_property", out);
      out += '{';
      AppendKey(name, out);
      AppendString(text, out);
      out += '}';
      break;
    case Kind::SessionTimeout:
      AppendKey("session_timeout_seconds", out);
      AppendNumber(number, out);
      break;
    case Kind::CollectionEnabled:
      AppendKey("collection_enabled", out);
      out += number != 0 ? "true" : "false";
      break;
  }
  out += ',';
  AppendKey("game_time", out);
  AppendNumber(gameTime, out);
  out += ',';
  AppendKey("real_time", out);
  AppendNumber(realTime, out);
  out += ',';
  AppendKey("wall_time", out);
  out += '"';
  AppendIsoUtc(wallTime, out);
  out += "\"}";
}

std::string AnalyticsRecord::ToJsonLine() const {
  std::string out;
  AppendJsonLine(out);
  return out;
}

}  // namespace API::LogEvent
