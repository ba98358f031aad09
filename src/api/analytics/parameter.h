#pragma once
// One analytics event parameter: a name and a text or number value.
#include <string>
#include <variant>

namespace API::LogEvent {

struct Parameter {
  std::string name;
  std::variant<std::string, double> value;

  Parameter() = default;
  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  bool operator==(const Parameter&) const = default;
};

}  // namespace API::LogEvent
