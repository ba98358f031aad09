#pragma once
// A view of a catalogue record: its name, description and avatar. T is a pointer to a record with
// Name, Description and Avatar (a sprite path). A record without an avatar shows `placeholderAvatar`.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kodo/gui/ui/item_view.h"
#include "kodo/gui/ui/ui_sizing.h"

namespace KodoExtension::GUI {

template <class T>
class BaseDataView : public ItemView<T> {
 public:
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> descriptionText;
  engine::Ref<engine::ui::Image> avatarImage;
  bool setNativeSizeAvatar = false;
  /// Sprite shown when the record names no avatar.
  std::string placeholderAvatar;

  void SetData(T data, int index) override {
    ItemView<T>::SetData(data, index);
    if (!data) return;
    if (engine::ui::Text* t = nameText.Get()) t->SetText(data->Name);
    if (engine::ui::Text* t = descriptionText.Get()) t->SetText(data->Description);
    if (engine::ui::Image* image = avatarImage.Get()) {
      image->sprite = data->Avatar.empty() ? placeholderAvatar : data->Avatar;
      if (setNativeSizeAvatar) SetNativeSize(*image);
    }
  }

  template <class D>
  static void Reflect(engine::TypeBuilder<D>& t) {
    ItemView<T>::Reflect(t);
    t.Field("nameText", &D::nameText)
        .Field("descriptionText", &D::descriptionText)
        .Field("avatarImage", &D::avatarImage)
        .Field("setNativeSizeAvatar", &D::setNativeSizeAvatar)
        .Field("placeholderAvatar", &D::placeholderAvatar);
  }
};

}  // namespace KodoExtension::GUI
