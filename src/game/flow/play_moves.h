#pragma once
// The moves with which the death and restart screens take the game on: replay, skip, revive and
// restart. They work on the scene's gameplay, stage and booster managers; each missing one is named in
// a line and the rest of the move still happens.
namespace PlayMoves {

/// Back to life at the start of the last unlocked checkpoint.
void ReplayStage();
/// Back to life at the start of the stage after the last unlocked one (from the last stage of the last
/// world: the first stage). The skipped-to stage unlocks only when reached.
void SkipStage();
/// Back to life where the player died, with the gameplay manager's shield booster running.
void Revive();
/// Stages back to their default unlock state (coins, items and the unlocked count stay), the player to
/// the last stage unlocked by default, then GameplayManagerS::OnResetGame.
void RestartGame();

}  // namespace PlayMoves
