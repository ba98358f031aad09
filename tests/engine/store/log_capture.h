#pragma once
// Test helper: collects the log lines written while it lives.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture() {
    id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      lines_.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { engine::Log::RemoveSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// True when one line of at least `level` contains every one of `parts`.
  bool Has(engine::LogLevel level, std::initializer_list<std::string_view> parts) const {
    return Count(level, parts) > 0;
  }
  /// The lines of at least `level` that contain every one of `parts`.
  int Count(engine::LogLevel level, std::initializer_list<std::string_view> parts) const {
    int count = 0;
    for (const auto& entry : lines_) {
      if (entry.level < level) continue;
      bool all = true;
      for (std::string_view part : parts) all = all && entry.text.find(part) != std::string::npos;
      if (all) ++count;
    }
    return count;
  }
  bool HasError(std::initializer_list<std::string_view> parts) const {
    return Has(engine::LogLevel::Error, parts);
  }
  bool Empty() const { return lines_.empty(); }

 private:
  struct Entry {
    engine::LogLevel level;
    std::string text;
  };
  int id_ = 0;
  std::vector<Entry> lines_;
};

}  // namespace testing_support
