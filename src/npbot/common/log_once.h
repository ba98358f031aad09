#pragma once
// Bad content seen by every bot on every visit (an area without an entry group, an empty name pool)
// is reported once: the first time a line is written it goes to the log as an error, later copies are
// dropped. The managers forget what was written when they are set up, so a new scene reports afresh.
#include <string>

namespace NPBot {

class LogOnce {
 public:
  /// Logs `line` as an error unless the same line was logged since the last Reset. True when logged.
  static bool Error(const std::string& line);
  static void Reset();
};

}  // namespace NPBot
