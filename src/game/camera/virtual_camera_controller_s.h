#pragma once
// The follow cameras. Only the view switch for now; following, blending, colliders and the field
// of view come with the cameras.
#include "engine/core/event.h"
#include "kodo/core/singleton.h"

class VirtualCameraControllerS : public KodoExtension::Singleton<VirtualCameraControllerS> {
 public:
  bool IsThirdPerson() const { return isThirdPerson_; }
  /// Third person (follow distance 10) or first person (0); announced on OnToggleView.
  void ToggleView(bool isThirdPerson) {
    isThirdPerson_ = isThirdPerson;
    OnToggleView.Invoke(isThirdPerson);
  }

  static inline engine::Event<bool> OnToggleView;

 private:
  bool isThirdPerson_ = true;
};
