#pragma once
// The rating prompt: one tap on a star answers (OnRate with the count), and from minStar on the
// store page opens; the close button answers 0. Only the first tap of an opening counts.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "kodo/gui/base_popup_gui.h"

namespace KodoExtension::GUI {

class RateStar : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> starImage;
  /// Its own button, found at the first frame.
  engine::Ref<engine::ui::Button> getButton;
  int star = 0;
  engine::Event<int> OnSelect;

  void OnFirstFrame() override;
  void SetStar(int value) { star = value; }
  /// The sprite, at its native size.
  void SetSprite(const std::string& sprite);

  static void Reflect(engine::TypeBuilder<RateStar>& t) { t.Field("starImage", &RateStar::starImage); }
};

class RateGUI : public BasePopupGUI {
 public:
  /// Seconds of real time between the tap and the close.
  float timeDelayClose = 0.5f;
  /// The lowest answer that opens the store page.
  int minStar = 4;
  std::string activeSprite;
  std::string deactiveSprite;
  /// One star to five, in order.
  std::vector<engine::Ref<RateStar>> stars;
  engine::Ref<engine::ui::Button> closeButton;
  bool rated = false;

  /// Every answer: the stars chosen, 0 for a dismissal.
  static inline engine::Event<int> OnRate;

  void SetUp() override;
  void Open() override;
  void OnSelect(int star);
  void OnClickClose();

  static void Reflect(engine::TypeBuilder<RateGUI>& t) {
    t.Base<BasePopupGUI>()
        .Field("timeDelayClose", &RateGUI::timeDelayClose)
        .Field("minStar", &RateGUI::minStar)
        .Field("activeSprite", &RateGUI::activeSprite)
        .Field("deactiveSprite", &RateGUI::deactiveSprite)
        .Field("stars", &RateGUI::stars)
        .Field("closeButton", &RateGUI::closeButton);
  }

 private:
  engine::Routine CloseAfterAnswer(int star);
  engine::RoutineHandle answer_;
};

}  // namespace KodoExtension::GUI
