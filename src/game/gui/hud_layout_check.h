#pragma once
// Whether the play screen fits every screen it may meet: loads the HUD's screens fresh at each size
// (as a device makes them) and tells every element that covers a control a thumb needs (the lower
// part of the steering area, the jump and fly buttons, the booster column), every element off
// screen, and every touch target smaller than a fingertip. `vaultline --layout-check` prints it.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

class HudLayoutCheck {
 public:
  struct Size {
    int width, height;
  };
  /// A control no HUD element may cover, by path under a screen's root. `lowerPart` < 1 keeps only
  /// that fraction of its height, from the bottom; `column` takes the span of its active children.
  struct Zone {
    std::string name;
    std::string path;
    float lowerPart = 1;
    bool column = false;
  };

  /// Portrait and landscape phones and tablets, 540x960 to 2400x1080.
  static std::vector<Size> DefaultSizes();

  std::vector<std::string> screens = {"GUI/PlayGUIS", "GUI/CurrencyGUIS"};
  std::vector<Zone> zones = {{"the steering area's lower part", "Content/MoveArea", 0.4f},
                             {"the jump button", "Content/NormalGroup/JumpButton"},
                             {"the fly up button", "Content/FlyGroup/UpButton"},
                             {"the fly down button", "Content/FlyGroup/DownButton"},
                             {"the booster column", "Content/Boosters", 1, true}};
  /// Touch areas that span half the screen: they are the controls, not elements over them.
  std::vector<std::string> areas = {"Content/MoveArea", "Content/LookArea"};
  /// Groups that show only at times (flying): shown for the check, so their buttons count.
  std::vector<std::string> showAlso = {"Content/FlyGroup"};
  /// Groups that never show together: what is in one cannot cover what is in the other.
  std::vector<std::pair<std::string, std::string>> alternatives = {
      {"Content/NormalGroup", "Content/FlyGroup"}};

  /// One line per fault at one size ("1280x720: GUIS/Content/Timer covers the jump button"); empty
  /// when the HUD fits. Makes the screens, runs two frames of `runtime` and destroys them again.
  std::vector<std::string> Check(engine::Runtime& runtime, Size size) const;
  /// The same for screens already made and laid out at the current screen size; a control that is
  /// not showing counts as missing.
  std::vector<std::string> Measure(const std::vector<engine::SceneObject*>& roots) const;
  /// Every default size; each line prefixed with its size.
  std::vector<std::string> CheckAll(engine::Runtime& runtime) const;
};
