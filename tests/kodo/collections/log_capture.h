#pragma once
// Collects the error lines logged while it is alive (and keeps them off stderr).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace kodotest {

class ErrorCapture {
 public:
  ErrorCapture() {
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~ErrorCapture() {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

}  // namespace kodotest
