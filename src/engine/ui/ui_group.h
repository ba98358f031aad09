#pragma once
// A group setting over a subtree: alpha, whether its selectables react, whether its graphics catch
// touches. Nested groups combine (alpha multiplies, the flags AND) up to a group that ignores its
// parents. A disabled group counts as absent.
#include "engine/assets/type_registry.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class UIGroup;

struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksTouches = true;

  /// This state seen through `group` (a child's group combined with what is above it).
  GroupState With(const UIGroup& group) const;
  /// The combined state at `object`, from its own group up through its parents.
  static GroupState At(const SceneObject& object);
};

class UIGroup final : public UIBehaviour {
 public:
  /// 0..1.
  float alpha = 1;
  bool interactable = true;
  /// False lets touches pass through every graphic of the subtree.
  bool blocksTouches = true;
  bool ignoreParentGroups = false;

  void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }

  static void Reflect(TypeBuilder<UIGroup>& t) {
    t.Field("alpha", &UIGroup::alpha)
        .Field("interactable", &UIGroup::interactable)
        .Field("blocksTouches", &UIGroup::blocksTouches)
        .Field("ignoreParentGroups", &UIGroup::ignoreParentGroups);
  }
};

}  // namespace engine::ui
