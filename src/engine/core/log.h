#pragma once
// The platform log: one line per entry, to stderr and (once opened) to a log file.
// Embedded line breaks are escaped so that one entry is always one line. Writing a line that has none
// allocates nothing.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

  /// Extra receivers, for tests and tools, called in the order they were added. The id removes it again;
  /// a sink may add or remove sinks (itself too) while it handles a line: one removed gets no more, one
  /// added gets the next line.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

/// What one owner has already complained about: a fault that holds every frame is one line, not one a
/// frame. Each key (the owner's name for the fault) is written the first time only, and its line is
/// built only then, so a repeat costs a lookup and no allocation.
class LogOnce {
 public:
  /// Writes `message` (a string, or a callable that returns one) at `level` the first time `key` comes.
  /// Returns whether it wrote.
  template <class Message>
  bool Write(LogLevel level, std::string_view key, Message&& message) {
    if (!Mark(key)) return false;
    if constexpr (std::is_invocable_v<Message&>) {
      Log::Write(level, message());
    } else {
      Log::Write(level, std::string_view(message));
    }
    return true;
  }
  template <class Message>
  bool Warning(std::string_view key, Message&& message) {
    return Write(LogLevel::Warning, key, std::forward<Message>(message));
  }
  template <class Message>
  bool Error(std::string_view key, Message&& message) {
    return Write(LogLevel::Error, key, std::forward<Message>(message));
  }
  /// Whether `key` has been written.
  bool Told(std::string_view key) const;

 private:
  /// Records `key`; false when it was there already.
  bool Mark(std::string_view key);
  std::vector<std::string> told_;
};

}  // namespace engine
