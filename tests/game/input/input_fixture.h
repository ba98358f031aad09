#pragma once
// A 720 x 1280 screen with an event system, a clean keyboard, mouse, finger registry and app state,
// and the input manager in place before anything else ticks.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_fixture.h"
#include "game/input/input_manager_s.h"

namespace input_test {

using namespace ui_test;

class InputTest : public UiTest {
 protected:
  InputTest() { manager = SceneObject::Create("InputManager")->AddComponent<InputManagerS>(); }
  void Frame() { rt_.Frame(1.0f / 60); }

  InputManagerS* manager = nullptr;
};

}  // namespace input_test
