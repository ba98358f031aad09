/*
 * Gives readers and writers one spelling for each stored value. Changing a text, odd spelling
 * included, would cut players off from progress saved under the old key.
 */
#pragma once
// Keys of the progress values in the settings store.

struct SettingsStoreKeysS {
  static constexpr const char* Coin = "coin";
  static constexpr const char* StageUnlockedCount = "stage_unlocked_count";
  static constexpr const char* UserName = "user_name";
  static constexpr const char* FOVSeting = "fov_seting";
  static constexpr const char* SensitiveSeting = "sensitive_seting";
  static constexpr const char* ClearStageOpenCount = "clear_stage_open_count";
  static constexpr const char* SelectedWorldID = "selected_world_id";
};
