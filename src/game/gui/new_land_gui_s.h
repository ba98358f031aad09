#pragma once
// Announces a stage with its picture, name and the total play time, and grants one coin once shown.
// Close does nothing (the announcement stays until Dismiss); nothing in the game opens it yet.
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/datas/stage/stage_data.h"
#include "kodo/gui/base_pause_gui.h"

class NewLandGUIS : public KodoExtension::GUI::BasePauseGUI {
 public:
  engine::Ref<engine::ui::Image> avatarImage;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> timeText;
  /// The stage shown; not owned (catalogue data).
  StageDataS* data = nullptr;

  void SetLand(StageDataS* stage);
  /// Grants one coin with its flying icon.
  void OnOpened() override;
  void Close() override {}
  /// The real close: hides the panel and releases its pause.
  void Dismiss() { BasePauseGUI::Close(); }

  static void Reflect(engine::TypeBuilder<NewLandGUIS>& t);
};
