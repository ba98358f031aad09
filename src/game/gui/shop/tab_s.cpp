/*
 * Shows a catalogue's icon, title and selected look on a tab, and reports clicks through OnSelect.
 * A click does not select the tab itself; the subscriber does that by calling Select.
 */
#include "game/gui/shop/tab_s.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/gui/shop/shop_avatar.h"
#include "kodo/gui/ui/ui_strings.h"

void TabS::OnFirstFrame() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick.Subscribe(this, &TabS::Click);
  } else {
    engine::Log::Error("TabS '" + name() + "': no Button on its object; it cannot be clicked");
  }
}

void TabS::SetShopData(ListShopDataS* data) {
  shopData_ = data;
  if (!data) return;
  ShowAvatar(avatarImage.Get(), *data, placeholderAvatar);
  if (engine::ui::Text* t = titleText.Get())
    t->SetText(KodoExtension::GUI::UIStrings::Get("shop.tab." + data->ID, "TabS"));
}

void TabS::Select(bool value) {
  isSelected = value;
  engine::ui::Image* bg = bgImage.Get();
  const std::size_t index = value ? 1 : 0;
  // With fewer sprites than states, the background keeps its current one.
  if (bg && index < bgSprites.size()) bg->sprite = bgSprites[index];
}

void TabS::Click() {
  // Ignoring a selected tab keeps a repeated click from resetting its preview.
  if (!isSelected) OnSelect.Invoke(this);
}
