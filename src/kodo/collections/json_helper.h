#pragma once
// Reads a JSON array of records (each T read through its nlohmann from_json). The array text is
// wrapped as { "array": <text>} and read as a Wrapper<T>. Bad text is logged and gives an empty list.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace KodoExtension {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> array;

    friend void to_json(nlohmann::json& json, const Wrapper& wrapper) { json = {{"array", wrapper.array}}; }
    friend void from_json(const nlohmann::json& json, Wrapper& wrapper) {
      json.at("array").get_to(wrapper.array);
    }
  };

  /// The records of `json`, a JSON array. `source` names where the text came from, for the log. Text
  /// that does not parse, is not an array, or holds a record T cannot read gives an empty list.
  template <class T>
  static std::vector<T> getJsonArray(std::string_view json, std::string_view source = "JSON text") {
    std::string wrapped;
    wrapped.reserve(json.size() + 13);
    wrapped.append("{ \"array\": ").append(json).append("}");
    const nlohmann::json document = nlohmann::json::parse(wrapped, nullptr, false);
    if (document.is_discarded()) {
      Fail(source, "it is not valid JSON");
      return {};
    }
    if (!document.contains("array") || !document.at("array").is_array()) {
      Fail(source, "it is not a JSON array");
      return {};
    }
    try {
      return document.get<Wrapper<T>>().array;
    } catch (const nlohmann::json::exception& e) {
      Fail(source, e.what());
      return {};
    }
  }

 private:
  static void Fail(std::string_view source, std::string_view problem) {
    engine::Log::Error("JsonHelper::getJsonArray: cannot read " + std::string(source) +
                       " as an array of records: " + std::string(problem));
  }
};

}  // namespace KodoExtension
