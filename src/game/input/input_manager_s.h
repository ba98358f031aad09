#pragma once
// Turns the action buttons (and the keyboard and mouse that stand in for them) into the three flags
// the human rider controller reads on its frame tick. Buttons write their entries from their pointer
// events, which arrive before the frame; the flags are computed on this frame tick and the edges
// cleared on the late tick, so a press is seen for exactly one frame. Keep this manager ahead of its
// readers in the scene: frame ticks run in the order components started.
#include <string>
#include <unordered_map>

#include "engine/assets/type_registry.h"
#include "game/input/input_data.h"
#include "kodo/core/singleton.h"

class InputManagerS : public KodoExtension::Singleton<InputManagerS> {
 public:
  static constexpr const char* kJump = "Jump";
  static constexpr const char* kUp = "Up";
  static constexpr const char* kDown = "Down";

  /// Space held, or the "Up" button held: fly up.
  bool IsPressingUp = false;
  /// Right mouse button held, or the "Down" button held: fly down.
  bool IsPressingDown = false;
  /// Space pressed this frame, or the "Jump" button pressed this frame.
  bool IsPressedJump = false;
  /// One entry per button name asked for; never shrinks. Node-based, so entries stay where they are.
  std::unordered_map<std::string, InputData> inputDatas;

  /// The entry for `id`, created all false on first request.
  InputData& GetInputData(const std::string& id);
  bool IsPressing(const std::string& id) { return GetInputData(id).IsPressing; }

  void FrameTick() override;
  void LateTick() override;

  static void Reflect(engine::TypeBuilder<InputManagerS>&) {}
};
