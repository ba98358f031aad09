#pragma once
// A copy of a physics world's Bullet objects in a Bullet world of its own, for benchmarks that weigh
// the host's work against the library's: what an application on bare Bullet would have to do for the
// same motion. Each Mirror() brings the copy to where the frame left the source (objects added or gone,
// dynamic bodies' poses, velocities and sleep); Step() then applies, as a bare application would, the
// poses the host gave kinematic bodies and moved scenery (a box update only where the source's box
// changed) and steps once. Shapes are the source's, shared, so a copy lives no longer than its source
// and is mirrored before every step.
#include <memory>

namespace engine {

class PhysicsWorld;

class BareWorld {
 public:
  explicit BareWorld(PhysicsWorld& source);
  ~BareWorld();
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  /// Brings the copy to the source's state after its last step; not part of the library's cost.
  void Mirror();
  /// The library's share of a frame: the kinematic and scenery moves found by Mirror(), the objects it
  /// found added or gone, and one stepSimulation(dt).
  void Step(float dt);

  /// Objects in the copy; kinematic bodies and scenery moved, and objects added or gone, by the last
  /// Mirror().
  int objectCount() const;
  int movedCount() const;
  int changedCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
