/*
 * Holds the parts of field reading, writing and copying that need no template parameter, for the
 * codecs to call. Readers that take a LoadContext report a failure through ctx.Fail and return
 * false, and callers pass that false straight up. The record functions walk a TypeInfo field table
 * and hand each value to that field's own read, write or copy function, which may come back here
 * for nested values.
 */
#include "engine/assets/field_codec.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"

namespace engine {

std::string JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "another type";
  }
}

// Returns the false of ctx.Fail, so callers can return the call itself. Reading 300 into an
// unsigned 8-bit field gives "300 is out of range (0 to 255)".
bool FailOutOfRange(const nlohmann::json& j, const std::string& lo, const std::string& hi, LoadContext& ctx) {
  return ctx.Fail(j.dump() + " is out of range (" + lo + " to " + hi + ")");
}

namespace {

// The quiet check of ReadRealNumber, for the elements of vectors: the path is only built for an error.
bool FitsFloat(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out) && std::fabs(out) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

bool ReadRealNumber(const nlohmann::json& j, bool asFloat, double& out, LoadContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number, found " + JsonTypeName(j));
  const double d = j.get<double>();
  const double limit =
      asFloat ? static_cast<double>(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
  // The parser refuses infinities; a float field would still turn 1e300 into one.
  if (!std::isfinite(d) || std::fabs(d) > limit) {
    return ctx.Fail(j.dump() + " is out of range for a " + (asFloat ? "float" : "double"));
  }
  out = d;
  return true;
}

// Callers preset `out` with defaults and give it room for maxCount floats, because the object form
// writes only the components it names. On failure `out` may be partly written.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                const char* keys, std::size_t& count, LoadContext& ctx) {
  if (j.is_array()) {
    if (j.size() < minCount || j.size() > maxCount) {
      return ctx.Fail("expected " + std::to_string(minCount) +
                      (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " +
                      std::to_string(j.size()));
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      double d = 0;
      if (!FitsFloat(j[i], d)) {
        // ReadRealNumber repeats the test that just failed, now with the index in the path, so it
        // records the error and returns false. Keep the two checks equal, or a bad element would
        // end the read early as a success.
        JsonPathScope scope(ctx, i);
        return ReadRealNumber(j[i], true, d, ctx);
      }
      out[i] = static_cast<float>(d);
    }
    count = j.size();
    return true;
  }
  if (j.is_object()) {
    count = 0;
    for (const auto& [key, value] : j.items()) {
      const std::size_t n = std::char_traits<char>::length(keys);
      // The value n stands for no match. The search stops at maxCount, so a match is a valid index
      // into `out`.
      std::size_t index = n;
      for (std::size_t i = 0; i < n && i < maxCount; ++i) {
        if (key.size() == 1 && key[0] == keys[i]) index = i;
      }
      JsonPathScope scope(ctx, key);
      if (index == n) return ctx.Fail("unknown component \"" + key + "\"");
      double d = 0;
      if (!ReadRealNumber(value, true, d, ctx)) return false;
      out[index] = static_cast<float>(d);
      count = std::max(count, index + 1);
    }
    // With keys "xyzw" and a minimum of 3, {"y": 90} reaches 2 and is raised to 3, while {"w": 1}
    // gives 4.
    count = std::max(count, minCount);
    return true;
  }
  return ctx.Fail("expected an array of numbers, found " + JsonTypeName(j));
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes 3, 4, 6 or 8 hex digits after '#'; without alpha digits, alpha is 1. `out` is set only on
// success, and the error message is left to the caller.
bool ReadColorText(const std::string& text, Color& out) {
  if (text.size() < 2 || text[0] != '#') return false;
  const std::string hex = text.substr(1);
  for (char c : hex) {
    if (HexDigit(c) < 0) return false;
  }
  auto pair = [&](std::size_t i) {
    return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
  };
  // One digit counts as itself doubled: 8 * 17 = 136 = 0x88, so "#f80" reads like "#ff8800".
  auto single = [&](std::size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
  switch (hex.size()) {
    case 3:
      out = {single(0), single(1), single(2), 1};
      return true;
    case 4:
      out = {single(0), single(1), single(2), single(3)};
      return true;
    case 6:
      out = {pair(0), pair(2), pair(4), 1};
      return true;
    case 8:
      out = {pair(0), pair(2), pair(4), pair(6)};
      return true;
    default:
      return false;
  }
}

bool CheckResourceExists(const std::string& path, LoadContext& ctx) {
  if (Resources::Get().Exists(path)) return true;
  return ctx.Fail("missing resource \"" + path + "\"");
}

// Fields missing from `j` keep the values `object` already has, and fields read before a failure
// stay written.
bool ReadRecordFields(const TypeInfo& info, void* object, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object, found " + JsonTypeName(j));
  for (const auto& [key, value] : j.items()) {
    // Entered before the lookup, so the error for an unknown field names that field's path.
    JsonPathScope scope(ctx, key);
    const FieldInfo* f = info.FindField(key);
    if (!f) return ctx.Fail("unknown field \"" + key + "\"");
    if (!f->read(object, value, ctx)) return false;
  }
  return true;
}

void WriteRecordFields(const TypeInfo& info, const void* object, nlohmann::json& j) {
  // Starting from an empty object drops any earlier keys of `j`; j[f.name] then adds a null entry
  // for the field's writer to fill.
  j = nlohmann::json::object();
  for (const FieldInfo& f : info.fields) f.write(object, j[f.name]);
}

void CopyRecordFields(const TypeInfo& info, void* dst, const void* src, const CloneMap& map) {
  for (const FieldInfo& f : info.fields) f.copy(dst, src, map);
}

}  // namespace engine
