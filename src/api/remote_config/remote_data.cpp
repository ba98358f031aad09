#include "api/remote_config/remote_data.h"

#include <charconv>
#include <system_error>

namespace API::RemoteConfig {

std::string_view RemoteTypeName(RemoteType type) {
  switch (type) {
    case RemoteType::Bool:
      return "bool";
    case RemoteType::Int:
      return "int";
    case RemoteType::Float:
      return "float";
    case RemoteType::String:
      return "string";
  }
  return "unknown";
}

std::string ToText(const RemoteData& data) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
      return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::to_string(f);
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, data);
}

}  // namespace API::RemoteConfig
