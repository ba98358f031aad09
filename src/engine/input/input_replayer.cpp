/*
 * Loads a recording into a list sorted by frame and hands its events out as their frames come up.
 * Load reads the file within a size limit and passes the text to LoadText, which checks it line by
 * line and stores the events if all lines pass. DeliverFrame then moves next_ through that list
 * and never goes back; loading again is what rewinds it.
 */
#include "engine/input/input_replayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

bool InputReplayer::Load(const std::string& path, std::string& error) {
  events_.clear();
  next_ = 0;
  reportedEnd_ = false;
  path_ = path;
  const auto fail = [&](std::string why) {
    error = "InputReplayer: " + path + ": " + why;
    Log::Error(error);
    return false;
  };
  const auto tooLarge = [&] {
    return fail("larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB; not a recording");
  };
  // The error_code overloads do not throw; if the size cannot be had, the limit in the read loop
  // still applies.
  std::error_code ec;
  // Checked before reading; a pipe or device has no size, so the read below stops at the limit too.
  if (std::filesystem::is_regular_file(path, ec)) {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) return tooLarge();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "InputReplayer: cannot read " + path;
    Log::Error(error);
    return false;
  }
  std::string text;
  char chunk[64 * 1024];
  // The last read usually comes up short and fails, yet gcount() still holds its bytes. A file of
  // 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return tooLarge();
  }
  // Reaching the end also sets the fail bit, so bad() is what tells a real read error from a
  // normal finish.
  if (in.bad()) return fail("read failed");
  return LoadText(text, path, error);
}

bool InputReplayer::LoadText(std::string_view text, const std::string& source, std::string& error) {
  events_.clear();
  next_ = 0;
  reportedEnd_ = false;
  path_ = source;
  // Events gather here and reach events_ after the last line, so an error midway leaves the
  // replayer empty.
  std::vector<InputEvent> events;
  std::size_t onLastFrame = 0;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // Without a final newline find gives npos, and min turns that into the end of the text, so the
    // last line is still read.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank lines are counted too, which keeps the number in errors equal to the line in the file.
    ++number;
    std::string why;
    std::optional<InputEvent> e;
    if (line.size() > kMaxLineBytes) {
      why = "longer than " + std::to_string(kMaxLineBytes) + " bytes";
    } else if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
      continue;
    } else {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded()) {
        why = "not valid JSON";
      } else {
        e = InputEvent::FromJson(j, why);
      }
    }
    // Equal frames are fine, lower ones are not: DeliverFrame stops at the first later event, so
    // an out-of-order one would be held up behind it.
    if (e && !events.empty() && e->frame < events.back().frame) {
      why = "frame " + std::to_string(e->frame) + " comes after frame " + std::to_string(events.back().frame);
      e.reset();
    }
    if (e) {
      // Length of the current run of equal frames: 5, 5, 6 counts 1, 2, 1. Sorted input makes the
      // run the frame's full total.
      onLastFrame = !events.empty() && e->frame == events.back().frame ? onLastFrame + 1 : 1;
      if (onLastFrame > kMaxEventsPerFrame) {
        why = "more than " + std::to_string(kMaxEventsPerFrame) + " events on frame " +
              std::to_string(e->frame);
        e.reset();
      }
    }
    if (!e) {
      error = "InputReplayer: " + source + " line " + std::to_string(number) + ": " + why;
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
  // Using <= picks up skipped frames: after DeliverFrame(10), DeliverFrame(12) also delivers the
  // events of 11, with a warning.
  while (next_ < events_.size() && events_[next_].frame <= frameNumber) {
    const InputEvent& e = events_[next_++];
    if (e.frame < frameNumber) {
      Log::Warning("InputReplayer: " + path_ + ": an event of frame " + std::to_string(e.frame) +
                   " delivered late, for frame " + std::to_string(frameNumber));
    }
    DeliverInputEvent(e);
    ++delivered;
  }
  // An empty recording counts as finished, so the first call logs its end.
  if (finished() && !reportedEnd_) {
    reportedEnd_ = true;
    Log::Info("InputReplayer: " + path_ + " ran out after " + std::to_string(events_.size()) +
              " events (last frame " + std::to_string(lastFrame()) + ")");
  }
  return delivered;
}

int InputReplayer::DeliverUpcoming() { return DeliverFrame(Time::frameCount() + 1); }

}  // namespace engine
