/*
 * Keeps a tab's data item and its two-state look, and turns a click into an event that carries the
 * tab itself. A click does not change isSelected: the listener decides and calls SetSelect, which
 * updates the flag and the background without raising OnSelect, so selecting from code cannot loop
 * back into the event.
 */
#pragma once
// A tab of a tabbed popup (GroupGUI<T>), on a button: clicking an unselected tab raises OnSelect; the
// popup then selects it. Titles break their lines at "_".
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kodo/gui/ui/ui_sizing.h"

namespace KodoExtension::GUI {

template <class T>
class BaseTab : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Image> bgImage;
  std::string selectedSprite;
  std::string unselectedSprite;
  bool setBGNativeSize = false;
  bool isSelected = false;
  engine::Event<BaseTab<T>*> OnSelect;

  const T& Data() const { return data_; }

  // Without a button on the same object no click is wired. The lambda calls the virtual OnClick,
  // so an override receives the clicks too.
  void OnFirstFrame() override {
    if (auto* button = sceneObject().template GetComponent<engine::ui::Button>())
      button->onClick.Subscribe(this, [this] { OnClick(); });
  }

  virtual void OnClick() {
    if (!isSelected) OnSelect.Invoke(this);
  }
  virtual void SetData(T data) { data_ = std::move(data); }

  void SetSelect(bool value) {
    isSelected = value;
    if (engine::ui::Image* image = bgImage.Get()) {
      image->sprite = value ? selectedSprite : unselectedSprite;
      // Comes after the sprite is assigned, since the native size is that of the new sprite.
      if (setBGNativeSize) SetNativeSize(*image);
    }
  }
  void SetTitle(const std::string& title) {
    engine::ui::Text* text = titleText.Get();
    if (!text) return;
    // Works on a copy, leaving the caller's title intact: "DAILY_GIFT" shows as DAILY above GIFT.
    std::string lines = title;
    for (char& c : lines)
      if (c == '_') c = '\n';
    text->SetText(std::move(lines));
  }

  template <class D>
  static void Reflect(engine::TypeBuilder<D>& t) {
    t.Field("titleText", &D::titleText)
        .Field("bgImage", &D::bgImage)
        .Field("selectedSprite", &D::selectedSprite)
        .Field("unselectedSprite", &D::unselectedSprite)
        .Field("setBGNativeSize", &D::setBGNativeSize);
  }

 private:
  // Value-initialised, so a pointer T reads null until SetData.
  T data_{};
};

}  // namespace KodoExtension::GUI
