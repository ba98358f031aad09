#include "kodo/core/kodo_logger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace KodoExtension {
namespace {

int Channel(float value) {
  if (!(value > 0.0f)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(value, 1.0f) * 255.0f));
}

}  // namespace

std::string KodoLogger::ToHexRGB(engine::Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const float c : {color.r, color.g, color.b}) {
    const int v = Channel(c);
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

void KodoLogger::Log(std::string_view content, engine::Color color) {
  // The line keeps its room from one call to the next (a line logged on a warm frame allocates
  // nothing); a call from inside the log (a sink logging) gets its own.
  thread_local std::string reused;
  thread_local bool inUse = false;
  std::string own;
  std::string& line = inUse ? own : reused;
  const bool outer = !inUse;
  inUse = true;
  if (line.capacity() < 256) line.reserve(256);  // the first call of a thread is at start-up
  line.assign("<color=#");
  line += ToHexRGB(color);
  line += '>';
  line += content;
  line += "</color>";
  engine::Log::Info(line);
  if (outer) inUse = false;
}

}  // namespace KodoExtension
