#pragma once
// How an Euler-angle rotation tween turns.

namespace engine {

enum class RotateMode {
  Fast,           // the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // through the Euler angles numerically, so 0 to 360 is a full turn
  LocalAxisAdd,   // adds the angles about the target's own axes
  WorldAxisAdd,   // adds the angles about the world (or parent) axes
};

}  // namespace engine
