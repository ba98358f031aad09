#pragma once
// One value as a remote configuration service holds it: text, with conversions that can fail.
// Booleans accept 1/true/t/yes/y/on and 0/false/f/no/n/off/"" (any case); numbers must be the
// whole text (no spaces; a leading '+' or '-'), doubles finite.
#include <cstdint>
#include <optional>
#include <string>

namespace API::RemoteConfig {

class ConfigValue {
 public:
  /// Static: the key is unknown (empty text); Default: an in-app default; Remote: fetched and active.
  enum class Source { Static, Default, Remote };

  ConfigValue() = default;
  ConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  Source source() const { return source_; }

  std::optional<bool> AsBool() const;
  std::optional<std::int64_t> AsLong() const;
  std::optional<double> AsDouble() const;

 private:
  std::string text_;
  Source source_ = Source::Static;
};

}  // namespace API::RemoteConfig
