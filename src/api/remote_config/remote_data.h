#pragma once
// A remote-configurable value as the app holds it: bool, int, float or text.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace API::RemoteConfig {

enum class RemoteType { Bool, Int, Float, String };

/// Alternatives in the order of RemoteType.
using RemoteData = std::variant<bool, int, float, std::string>;

inline RemoteType TypeOf(const RemoteData& data) { return static_cast<RemoteType>(data.index()); }

/// "bool", "int", "float" or "string", for log lines.
std::string_view RemoteTypeName(RemoteType type);

/// The text a remote configuration service holds for the value: "true"/"false", decimal numbers
/// (the shortest text that reads back as the same float), text as it is.
std::string ToText(const RemoteData& data);

/// `text` for a log line: control characters shown as '?', cut after `max` bytes (at a character
/// boundary) with "..." added: remote values can be whole documents.
std::string LogText(std::string_view text, std::size_t max = 80);

}  // namespace API::RemoteConfig
