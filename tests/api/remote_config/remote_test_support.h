#pragma once
// Test helpers for the remote configuration: frame pumping and a log recorder.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace remotetest {

/// Runs frames until `done` holds or `seconds` of wall time pass; false on time-out.
inline bool PumpUntil(engine::Runtime& rt, const std::function<bool()>& done, double seconds = 5) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    rt.Frame(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void Frames(engine::Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) rt.Frame(0.016f);
}

/// Every line logged while it lives (kept off stderr).
class LogLines {
 public:
  LogLines() {
    engine::Log::SetStderr(false);
    id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  ~LogLines() {
    engine::Log::RemoveSink(id_);
    engine::Log::SetStderr(true);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;

  /// Lines of at least `level` containing every part.
  int Count(engine::LogLevel level, std::initializer_list<std::string_view> parts) const {
    int n = 0;
    for (const Line& l : lines) {
      if (l.level < level) continue;
      bool all = true;
      for (std::string_view p : parts) all = all && l.text.find(p) != std::string::npos;
      n += all ? 1 : 0;
    }
    return n;
  }
  bool Has(std::initializer_list<std::string_view> parts) const {
    return Count(engine::LogLevel::Info, parts) > 0;
  }
  bool HasError(std::initializer_list<std::string_view> parts) const {
    return Count(engine::LogLevel::Error, parts) > 0;
  }
  bool Mentions(std::string_view text) const { return Has({text}); }

 private:
  int id_ = 0;
};

}  // namespace remotetest
