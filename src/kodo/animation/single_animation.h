#pragma once
// An animation that plays once and reports its end.
#include <functional>

#include "engine/core/component.h"

namespace KodoExtension::Animation {

class SingleAnimation : public engine::Component {
 public:
  /// `finish` may be empty.
  virtual void Play(std::function<void()> finish) = 0;
  virtual void Stop() = 0;
};

}  // namespace KodoExtension::Animation
