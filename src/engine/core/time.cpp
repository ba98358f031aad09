#include "engine/core/time.h"

#include "engine/core/log.h"

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.0001f)) {
    Log::Error("Time: fixed step must be above 0.0001 s; keeping " + std::to_string(s_.fixedDeltaTime));
    return;
  }
  s_.fixedDeltaTime = seconds;
}

}  // namespace engine
