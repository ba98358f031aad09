/*
 * Checks a world label's authored fields at creation and keeps it in the current runtime's list of
 * labels while it is enabled.
 */
#include "engine/ui/text_label.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

const std::vector<TextLabel*>& TextLabel::Enabled() {
  // Static, so the returned reference stays valid when there is no runtime.
  static const std::vector<TextLabel*> none;
  const Runtime* runtime = Runtime::Current();
  return runtime ? runtime->enabledComponents().textLabels : none;
}

void TextLabel::OnCreate() {
  // Written as a negation so that NaN is replaced too.
  if (!(fontSize > 0)) {
    Log::Error("TextLabel on " + name() + ": fontSize " + std::to_string(fontSize) +
               " is not above 0; using 0.5");
    fontSize = 0.5f;
  }
  if (!utf8::IsValid(text)) {
    Log::Error("TextLabel on " + name() + ": text is not valid UTF-8; broken bytes replaced");
    text = utf8::Repair(text);
  }
}

void TextLabel::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) listed_.Join(runtime->enabledComponents().textLabels, this);
}

void TextLabel::OnDisable() { listed_.Leave(this); }

}  // namespace engine::ui
