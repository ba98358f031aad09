/*
 * Keeps on-screen counters in step with stored inventory quantities. Both bars draw once on their
 * first frame, then subscribe to the one change event shared by all inventories and filter it by
 * their own asset. The limited bar also recalculates when the app regains focus and when its
 * countdown ends, each time through CalculateHeart.
 */
#include "kodo/inventory/inventory_bar.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "kodo/audio/audio_manager.h"

namespace KodoExtension::Inventory {

void InventoryBar::OnFirstFrame() {
  UpdateQuantities();
  InventoryData::OnChangeQuantity.Subscribe(this, &InventoryBar::OnChange);
}

void InventoryBar::OnChange(InventoryData* inventory, bool) {
  if (inventory == data.Get()) UpdateQuantities();
}

void InventoryBar::UpdateQuantities() {
  InventoryData* inventory = data.Get();
  engine::ui::Text* text = quantityText.Get();
  if (inventory && text) text->SetText(std::to_string(inventory->Quantity()));
}

void InventoryBar::Get(engine::Vector3 position, int quantities, std::function<void()> complete) {
  (void)quantities;  // the flight always shows five icons, whatever the amount
  // The icons may land after this bar is destroyed, so the callback holds a Ref and checks it; in
  // that case `complete` is not called either.
  engine::Ref<InventoryBar> self(this);
  auto arrived = [self, complete = std::move(complete)] {
    if (!self) return;
    if (Audio::AudioManager* audio = Audio::AudioManager::Ins()) audio->PlaySFX(self->getSound);
    if (complete) complete();
    self->UpdateQuantities();
  };
  if (UI::GetPointBar* bar = getPointBar.Get()) {
    bar->Get(5, position, nullptr, std::move(arrived));
  } else {
    // Without a point bar there is no flight: sound, `complete` and refresh all happen before Get
    // returns.
    arrived();
  }
}

void LimitedInventoryBar::OnFirstFrame() {
  CalculateHeart();
  InventoryData::OnChangeQuantity.Subscribe(this, &LimitedInventoryBar::OnChange);
  engine::Application::OnFocusChanged.Subscribe(this, &LimitedInventoryBar::OnFocus);
}

void LimitedInventoryBar::OnDestroy() {
  if (GUI::Timer* timer = HeartTimer.Get()) timer->StopCountDown(true);
}

void LimitedInventoryBar::OnChange(InventoryData* inventory, bool) {
  if (inventory != inventoryData.Get()) return;
  engine::Log::Info("Calculate heart");
  CalculateHeart();
}

void LimitedInventoryBar::OnFocus(bool focused) {
  // Units accrue while the app is away: count them on return.
  if (focused) CalculateHeart();
}

void LimitedInventoryBar::CalculateHeart() {
  LimitedInventory* lives = inventoryData.Get();
  if (!lives) return;
  // Refill comes first because it may add units, and the full test and the text below must see the
  // new count. It stores them without raising OnChangeQuantity, so OnChange does not call back
  // into this method.
  const int seconds = lives->Refill();
  const bool notFull = !lives->IsFull();
  if (engine::SceneObject* plus = plusIcon.Get()) plus->SetActive(notFull);
  if (engine::ui::Button* button = getButton.Get()) button->interactable = notFull;
  GUI::Timer* timer = HeartTimer.Get();
  if (timer) timer->sceneObject().SetActive(notFull);
  if (engine::ui::Text* text = quantityText.Get())
    text->SetText(std::to_string(lives->Quantity()) + "/" + std::to_string(lives->MaxQuantity));
  if (notFull && timer) {
    engine::Ref<LimitedInventoryBar> self(this);
    // Each finished countdown recalculates, which starts the next one until the cap is reached.
    timer->CountDown(seconds, [self] {
      if (self) self->CalculateHeart();
    });
  } else if (timer) {
    timer->StopCountDown(true);
  }
}

}  // namespace KodoExtension::Inventory
