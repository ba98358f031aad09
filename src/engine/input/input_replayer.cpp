#include "engine/input/input_replayer.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

bool InputReplayer::Load(const std::string& path, std::string& error) {
  events_.clear();
  next_ = 0;
  reportedEnd_ = false;
  path_ = path;
  std::ifstream in(path);
  if (!in) {
    error = "InputReplayer: cannot read " + path;
    Log::Error(error);
    return false;
  }
  std::vector<InputEvent> events;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string why;
    std::optional<InputEvent> e;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      why = "not valid JSON";
    } else {
      e = InputEvent::FromJson(j, why);
    }
    if (e && !events.empty() && e->frame < events.back().frame) {
      why = "frame " + std::to_string(e->frame) + " comes after frame " + std::to_string(events.back().frame);
      e.reset();
    }
    if (!e) {
      error = "InputReplayer: " + path + " line " + std::to_string(number) + ": " + why;
      Log::Error(error);
      return false;
    }
    events.push_back(std::move(*e));
  }
  events_ = std::move(events);
  return true;
}

int InputReplayer::DeliverFrame(std::uint64_t frameNumber) {
  int delivered = 0;
  while (next_ < events_.size() && events_[next_].frame <= frameNumber) {
    const InputEvent& e = events_[next_++];
    if (e.frame < frameNumber) {
      Log::Warning("InputReplayer: " + path_ + ": an event of frame " + std::to_string(e.frame) +
                   " delivered late, for frame " + std::to_string(frameNumber));
    }
    DeliverInputEvent(e);
    ++delivered;
  }
  if (finished() && !reportedEnd_) {
    reportedEnd_ = true;
    Log::Info("InputReplayer: " + path_ + " ran out after " + std::to_string(events_.size()) +
              " events (last frame " + std::to_string(lastFrame()) + ")");
  }
  return delivered;
}

int InputReplayer::DeliverUpcoming() { return DeliverFrame(Time::frameCount() + 1); }

}  // namespace engine
