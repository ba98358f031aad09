#pragma once
// The platform log: one line per entry, to stderr and (once opened) to a log file.
// Embedded line breaks are escaped so that one entry is always one line.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  /// Appends every later entry to `path`; returns false (and keeps logging to stderr) when it cannot.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  /// stderr output on or off (tests turn it off to keep their output readable).
  static void SetStderr(bool on);

  /// Extra receivers, for tests and tools. The id removes it again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

}  // namespace engine
