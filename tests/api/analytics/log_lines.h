/*
 * Lets a test search the log by substring: a sink registered for the object's lifetime copies each
 * line into a public list, which tests may also read or clear directly.
 */
#pragma once
// Collects every platform log line written while it is alive (and keeps them off stderr).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace analyticstest {

class LogLines {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogLines() {
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  ~LogLines() {
    // The sink holds a pointer to this object, so it must be gone before the lines are destroyed;
    // copying is deleted for the same reason.
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  /// Lines containing `part`.
  std::vector<std::string> With(std::string_view part) const {
    std::vector<std::string> out;
    for (const Line& l : lines) {
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    }
    return out;
  }
  bool AnyContains(std::string_view part) const { return !With(part).empty(); }

  std::vector<Line> lines;

 private:
  int sink_ = 0;
};

}  // namespace analyticstest
