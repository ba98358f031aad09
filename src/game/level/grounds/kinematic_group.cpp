/*
 * Runs one routine from the first frame that waits, then makes each body non-kinematic, skipping
 * references that resolve to null.
 */
#include "game/level/grounds/kinematic_group.h"

void KinematicGroup::OnFirstFrame() { StartRoutine(ReleaseLater()); }

engine::Routine KinematicGroup::ReleaseLater() {
  co_await engine::WaitSeconds(timeActive);
  for (const engine::Ref<engine::Rigidbody>& body : kinematicBodies) {
    if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(false);
  }
}
