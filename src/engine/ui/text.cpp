/*
 * Checks a label's authored fields once at creation, logging an error and substituting a usable
 * value for a bad font size or broken UTF-8.
 */
#include "engine/ui/text.h"

#include "engine/core/log.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

void Text::OnUiCreate() {
  if (fontSize < 1) {
    Log::Error("Text on " + name() + ": fontSize " + std::to_string(fontSize) + " is below 1; using 1");
    fontSize = 1;
  }
  if (!utf8::IsValid(text)) {
    Log::Error("Text on " + name() + ": text is not valid UTF-8; broken bytes replaced");
    text = utf8::Repair(text);
  }
}

}  // namespace engine::ui
