/*
 * Changes the physics step of the current runtime.
 */
#include "engine/core/time.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds > 0.0001f)) {
    Log::Error("Time: fixed step must be above 0.0001 s; keeping " + std::to_string(fixedDeltaTime()));
    return;
  }
  if (Runtime* r = Runtime::Current()) r->clocks().fixedDeltaTime = seconds;
}

}  // namespace engine
