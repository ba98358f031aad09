#include "game/character/pedal_keep_rotation.h"

void PedalKeepRotation::FrameTick() {
  const engine::Transform* f = follow.Get();
  if (!f) return;
  engine::Transform& self = transform();
  const engine::Transform* parent = self.parent();
  // The crank end is authored under a sibling of the pedal: its place in the pedal's parent is the
  // chain of local placements between them, which needs none of the world placements the whole
  // rider's move made stale this frame.
  engine::Vector3 p = f->localPosition();
  for (const engine::Transform* t = f->parent(); t != parent; t = t->parent()) {
    if (!t || t == &self) {
      self.SetPosition(f->position());
      return;
    }
    p = t->localPosition() + t->localRotation() * engine::Vector3::Scale(t->localScale(), p);
  }
  self.SetLocalPosition(p);
}
