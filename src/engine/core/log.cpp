#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool toStderr = true;
  int nextSinkId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "INFO";
}

std::string OneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  const std::string line = OneLine(message);
  if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
  if (s.file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(s.file, "%s [%s] %s\n", stamp, LevelName(level), line.c_str());
    std::fflush(s.file);
  }
  // Copy: a sink may add or remove sinks.
  const auto sinks = s.sinks;
  for (const auto& [id, sink] : sinks) sink(level, line);
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  State().file = std::fopen(path.c_str(), "a");
  if (!State().file) {
    Error("Cannot open log file " + path);
    return false;
  }
  return true;
}

void Log::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

int Log::AddSink(Sink sink) {
  const int id = State().nextSinkId++;
  State().sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

bool LogOnce::Told(std::string_view key) const {
  for (const std::string& k : told_) {
    if (k == key) return true;
  }
  return false;
}

bool LogOnce::Mark(std::string_view key) {
  if (Told(key)) return false;
  told_.emplace_back(key);
  return true;
}

}  // namespace engine
