/*
 * Runs the star prompt: a star turns its button's click into OnSelect with its own number, and
 * RateGUI accepts it, repaints the row, raises OnRate and leaves the closing to a delayed routine.
 * The rated flag blocks further taps until Open clears it.
 */
#include "kodo/gui/rate_gui.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "kodo/core/game_extensions.h"
#include "kodo/gui/ui/ui_sizing.h"

namespace KodoExtension::GUI {

void RateStar::OnFirstFrame() {
  engine::ui::Button* own = sceneObject().GetComponent<engine::ui::Button>();
  getButton = own;
  if (own) own->onClick.Subscribe(this, [this] { OnSelect.Invoke(star); });
}

void RateStar::SetSprite(const std::string& sprite) {
  engine::ui::Image* image = starImage.Get();
  if (!image) return;
  image->sprite = sprite;
  SetNativeSize(*image);
}

void RateGUI::SetUp() {
  BasePopupGUI::SetUp();
  int number = 0;
  for (const auto& ref : stars) {
    RateStar* s = ref.Get();
    // Counted before the null check, so a missing star keeps its place: with slot 2 empty, slot 3
    // still answers 3.
    ++number;
    if (!s) continue;
    s->SetStar(number);
    s->SetSprite(deactiveSprite);
    s->OnSelect.Subscribe(this, &RateGUI::OnSelect);
  }
  if (engine::ui::Button* close = closeButton.Get()) close->onClick.Subscribe(this, &RateGUI::OnClickClose);
}

void RateGUI::Open() {
  BasePopupGUI::Open();
  rated = false;
  for (const auto& ref : stars)
    if (RateStar* s = ref.Get()) s->SetSprite(deactiveSprite);
}

void RateGUI::OnSelect(int star) {
  if (rated) return;
  if (star < 1 || star > static_cast<int>(stars.size())) {
    engine::Log::Error("RateGUI: answer of " + std::to_string(star) + " stars ignored (1 to " +
                       std::to_string(stars.size()) + ")");
    return;
  }
  rated = true;
  // An answer of 3 lights stars 1 to 3 and resets 4 and 5.
  for (const auto& ref : stars)
    if (RateStar* s = ref.Get()) s->SetSprite(s->star <= star ? activeSprite : deactiveSprite);
  OnRate.Invoke(star);
  answer_ = StartRoutine(CloseAfterAnswer(star));
}

engine::Routine RateGUI::CloseAfterAnswer(int star) {
  co_await engine::WaitRealSeconds(timeDelayClose);
  // With minStar at 4, an answer of 3 only closes the popup.
  if (star >= minStar) GameExtensions::OpenGoogleStore();
  Close();
}

void RateGUI::OnClickClose() {
  // Stops a pending CloseAfterAnswer, which could otherwise still open the store page and close a
  // second time.
  StopRoutine(answer_);
  Close();
  OnRate.Invoke(0);
}

}  // namespace KodoExtension::GUI
