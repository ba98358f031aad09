/*
 * Checks the notice that tells the player whether progress is being saved. A settings store with a
 * status under the test's control is made the current one, and its status is changed between
 * frames. The notice is expected to pick up each change on the next frame, show the matching text
 * for a while in real time and then fade. The wording is also checked by itself, without a scene.
 */
#include "game/gui/save_notice_s.h"

#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/store/memory_settings_store.h"
#include "game/install.h"

namespace {

using State = engine::SaveStatus::State;

// A store whose status the test sets.
class StatusStore final : public engine::SettingsStore {
 public:
  engine::SaveStatus status;
  void Set(State state, std::string folder = "/data/vaultline") {
    status.state = state;
    status.folder = std::move(folder);
    // The counter marks a new change even when the state is the same as before.
    ++status.changes;
  }
  const engine::SaveStatus& Status() const override { return status; }
  // Values go to a store in memory, so reads and writes keep working whatever status is set.
  int GetInt(std::string_view k, int d) const override { return values_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return values_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override {
    return values_.GetString(k, d);
  }
  bool SetInt(std::string_view k, int v) override { return values_.SetInt(k, v); }
  bool SetFloat(std::string_view k, float v) override { return values_.SetFloat(k, v); }
  bool SetString(std::string_view k, std::string_view v) override { return values_.SetString(k, v); }
  bool HasKey(std::string_view k) const override { return values_.HasKey(k); }
  bool DeleteKey(std::string_view k) override { return values_.DeleteKey(k); }
  bool DeleteAll() override { return values_.DeleteAll(); }

 private:
  engine::MemorySettingsStore values_;
};

TEST(SaveNoticeSTest, TextPerState) {
  engine::SaveStatus status;
  EXPECT_EQ(SaveNoticeS::NoticeText(status), "") << "saving from the start: nothing to tell";
  status.folder = "/home/a/.local/share/vaultline";
  status.state = State::ReadOnly;
  status.changes = 1;
  EXPECT_EQ(SaveNoticeS::NoticeText(status), "无法保存进度: /home/a/.local/share/vaultline");
  status.state = State::WritesFailing;
  EXPECT_EQ(SaveNoticeS::NoticeText(status), "无法保存进度, 稍后重试: /home/a/.local/share/vaultline");
  // Saving has two readings: with no change so far it stays silent, but after a failure it
  // announces that saving works again. The change count tells them apart.
  status.state = State::Saving;
  status.changes = 2;
  EXPECT_EQ(SaveNoticeS::NoticeText(status), "进度已保存");
}

// The authored notice: each change of the store's status shows once, for its seconds of real time (also
// while the game is paused), then fades out; it never catches touches.
TEST(SaveNoticeSTest, EachChangeShowsOnceForAFewSecondsOfRealTime) {
  Game::Install();
  engine::Runtime rt;
  StatusStore store;
  // The store is a local object registered by pointer, so it is unregistered at the end of the
  // test.
  engine::SettingsStore::SetCurrent(&store);
  const engine::SceneObject* tmpl = engine::Resources::Get().LoadTemplate("GUI/SaveNoticeGUI");
  ASSERT_NE(tmpl, nullptr);
  auto* notice = engine::Instantiate(*tmpl)->GetComponent<SaveNoticeS>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->message && notice->group);
  EXPECT_FALSE(notice->group->blocksTouches);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60);
  };

  frames(10);
  EXPECT_EQ(notice->group->alpha, 0);
  EXPECT_FALSE(notice->Showing());

  store.Set(State::ReadOnly);
  // With game time stopped, the notice can only advance and fade by real time.
  engine::Time::SetTimeScale(0);
  frames(1);
  EXPECT_EQ(notice->message->text, "无法保存进度: /data/vaultline");
  EXPECT_EQ(notice->group->alpha, 1);
  // Runs to the end of the fully visible part plus six frames, a tenth of a second into the fade.
  // With 4 seconds shown and 1 of fading, that would be 3 * 60 + 6 = 186 frames.
  frames(static_cast<int>((notice->showSeconds - notice->fadeSeconds) * 60) + 6);
  EXPECT_GT(notice->group->alpha, 0);
  EXPECT_LT(notice->group->alpha, 1) << "fading at the end";
  frames(60);
  EXPECT_EQ(notice->group->alpha, 0);
  EXPECT_FALSE(notice->Showing());
  frames(600);
  EXPECT_EQ(notice->group->alpha, 0) << "shown once, not again without a change";
  engine::Time::SetTimeScale(1);

  store.Set(State::WritesFailing);
  frames(30);
  EXPECT_EQ(notice->message->text, "无法保存进度, 稍后重试: /data/vaultline");
  // Arrives half a second into the previous notice, so the new text must replace it at once and at
  // full strength, without waiting for it to fade.
  store.Set(State::Saving);
  frames(1);
  EXPECT_EQ(notice->message->text, "进度已保存");
  EXPECT_EQ(notice->group->alpha, 1);
  engine::SettingsStore::SetCurrent(nullptr);
}

}  // namespace
