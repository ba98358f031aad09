#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool toStderr = true;
  int nextSinkId = 1;
  // Shared, so a line holds the sink it calls while that sink may remove itself.
  std::vector<std::pair<int, std::shared_ptr<Log::Sink>>> sinks;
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

bool IsOneLine(std::string_view message) { return message.find_first_of("\r\n") == std::string_view::npos; }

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
  // Most lines are one line already: written as they are, they cost no allocation.
  const bool oneLine = IsOneLine(message);
  const std::string folded = oneLine ? std::string() : OneLine(message);
  const std::string_view line = oneLine ? message : std::string_view(folded);
  const int length = static_cast<int>(std::min<std::size_t>(line.size(), 1u << 30));
  if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), length, line.data());
  if (s.file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), length, line.data());
    std::fflush(s.file);
  }
  // In the order they were added, looked up afresh after each call: a sink may add sinks (they get the
  // next line) or remove them (they get no more).
  const int newest = s.nextSinkId;
  int last = 0;
  for (;;) {
    std::shared_ptr<Sink> next;
    for (const auto& [id, sink] : s.sinks) {
      if (id > last && id < newest) {
        next = sink;
        last = id;
        break;
      }
    }
    if (!next) break;
    (*next)(level, line);
  }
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
  State().sinks.emplace_back(id, std::make_shared<Sink>(std::move(sink)));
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
