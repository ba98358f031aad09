/*
 * Keeps the lines already reported in one process-wide set, so a line is logged only when its
 * insertion succeeds.
 */
#include "npbot/common/log_once.h"

#include <unordered_set>

#include "engine/core/log.h"

namespace NPBot {

namespace {
std::unordered_set<std::string>& Logged() {
  static std::unordered_set<std::string> logged;
  return logged;
}
}  // namespace

bool LogOnce::Error(const std::string& line) {
  if (!Logged().insert(line).second) return false;
  engine::Log::Error(line);
  return true;
}

void LogOnce::Reset() { Logged().clear(); }

}  // namespace NPBot
