#include "api/analytics/firebase_analitics_extension.h"

namespace API::LogEvent {
namespace {

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string FirebaseAnaliticsExtension::ToFireBaseEvent(std::string_view eventName) {
  std::string out;
  ToFireBaseEvent(eventName, out);
  return out;
}

void FirebaseAnaliticsExtension::ToFireBaseEvent(std::string_view eventName, std::string& out) {
  out.clear();
  out.reserve(eventName.size());
  bool inRun = false;
  for (const char c : eventName) {
    if (IsAsciiAlnum(c)) {
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      inRun = false;
    } else if (!inRun) {
      // Bytes of a multi-byte character are not letters either: the whole run becomes one "_".
      out += '_';
      inRun = true;
    }
  }
}

}  // namespace API::LogEvent
