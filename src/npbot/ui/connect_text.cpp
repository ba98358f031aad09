#include "npbot/ui/connect_text.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/tween/value_tweens.h"
#include "kodo/gui/ui/ui_strings.h"
#include "npbot/common/log_once.h"

namespace NPBot {

void ConnectText::OnCreate() {
  // Room for a long name and the word: later notices write into it without allocating.
  if (engine::ui::Text* t = text.Get()) t->text.reserve(96);
}

void ConnectText::Show(const std::string& name, bool isConnect) {
  fade_.Kill();
  StopRoutine(hold_);
  engine::ui::Text* t = text.Get();
  if (!t) {
    LogOnce::Error("ConnectText on \"" + sceneObject().name() + "\": text is not set; the notice is dropped");
    Recycle();
    return;
  }
  std::string& line = t->text;
  line.assign(name);
  line += ' ';
  line += KodoExtension::GUI::UIStrings::Get(isConnect ? "rank.connect" : "rank.disconnect", "ConnectText");
  if (showUpperCase) {
    for (char& c : line) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  t->color = isConnect ? connectColor : disconnectColor;
  t->color.a = 0;
  running_ = true;
  interrupted_ = false;
  FadeIn();
}

engine::Tween ConnectText::Fade(float to) {
  const engine::Ref<engine::ui::Text> ref = text;
  return engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                            [ref](float a) {
                              if (ref) ref->color.a = a;
                            },
                            to, std::max(timeFade, 0.0f))
      .SetTarget(this);
}

void ConnectText::FadeIn() {
  fade_ = Fade(1).OnComplete([this] { hold_ = StartRoutine(Hold()); });
}

engine::Routine ConnectText::Hold() {
  // Real time: a slowed game (slow motion) does not keep the notice up longer.
  co_await engine::WaitRealSeconds(timeShow);
  FadeOut();
}

void ConnectText::FadeOut() {
  fade_ = Fade(0).OnComplete([this] { Recycle(); });
}

void ConnectText::OnDisable() {
  if (!running_ || IsInPool()) return;
  // The board was hidden mid-notice: its hold routine has stopped; the fade must not run on unseen.
  fade_.Kill();
  interrupted_ = true;
}

void ConnectText::OnEnable() {
  if (!running_ || !interrupted_) return;
  interrupted_ = false;
  FadeOut();
}

void ConnectText::OnRecycled() {
  fade_.Kill();
  running_ = false;
  interrupted_ = false;
}

}  // namespace NPBot
