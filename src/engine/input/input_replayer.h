#pragma once
// Plays back a file written by InputRecorder: DeliverFrame(n) feeds, in file order, the events that
// frame n must see. Call it between frames, before the frame it names starts (a key fed inside a frame
// is only seen by the next one):
//     replayer.DeliverUpcoming();   // = DeliverFrame(Time::frameCount() + 1)
//     runtime.Frame(step);
// Logs once when the last event has been delivered.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputReplayer {
 public:
  /// Reads the whole file. On a bad line (not JSON, unknown type or key, missing field, a frame
  /// lower than the line before) nothing is kept and `error` names the file and line number.
  bool Load(const std::string& path, std::string& error);

  /// Delivers the events of frames up to `frameNumber` not yet delivered (earlier ones are late and
  /// get a warning). Returns how many were delivered.
  int DeliverFrame(std::uint64_t frameNumber);
  int DeliverUpcoming();

  /// Every loaded event has been delivered.
  bool finished() const { return next_ >= events_.size(); }
  std::size_t eventCount() const { return events_.size(); }
  /// The frame of the last event (0 when empty).
  std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::string path_;
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
  bool reportedEnd_ = false;
};

}  // namespace engine
