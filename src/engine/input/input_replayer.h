#pragma once
// Plays back a file written by InputRecorder: DeliverFrame(n) feeds, in file order, the events that
// frame n must see. Call it between frames, before the frame it names starts (a key fed inside a frame
// is only seen by the next one):
//     replayer.DeliverUpcoming();   // = DeliverFrame(Time::frameCount() + 1)
//     runtime.Frame(step);
// Logs once when the last event has been delivered.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputReplayer {
 public:
  /// A recorded line is about 60 bytes and a frame sees a handful: these are hours of play, and far
  /// more than any recording needs, while a hostile file cannot fill memory or freeze a frame.
  static constexpr std::uintmax_t kMaxFileBytes = 32u * 1024u * 1024u;
  static constexpr std::size_t kMaxLineBytes = 64u * 1024u;
  static constexpr std::size_t kMaxEventsPerFrame = 4096;

  /// Reads the whole file. A file larger than kMaxFileBytes is refused before it is read. On a bad
  /// line (longer than kMaxLineBytes, not JSON, unknown type or key, missing or out-of-range field, a
  /// frame lower than the line before, more than kMaxEventsPerFrame on one frame) nothing is kept and
  /// `error` names the file and line number.
  bool Load(const std::string& path, std::string& error);
  /// The same for text already read; `source` names it in errors.
  bool LoadText(std::string_view text, const std::string& source, std::string& error);

  /// Delivers the events of frames up to `frameNumber` not yet delivered (earlier ones are late and
  /// get a warning). Returns how many were delivered.
  int DeliverFrame(std::uint64_t frameNumber);
  int DeliverUpcoming();

  /// Every loaded event has been delivered.
  bool finished() const { return next_ >= events_.size(); }
  std::size_t eventCount() const { return events_.size(); }
  /// The frame of the next event to deliver (0 when finished).
  std::uint64_t nextFrame() const { return finished() ? 0 : events_[next_].frame; }
  /// The frame of the last event (0 when empty).
  std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::string path_;
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
  bool reportedEnd_ = false;
};

}  // namespace engine
