// The audio manager heard on the loopback mix (OpenAL Soft mixes for real), with the game's own
// clips, mixer and player template.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/store/memory_settings_store.h"
#include "kodo/audio/audio_extension.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/audio/kodo_audio_settings.h"
#include "kodo/install.h"

namespace {

using engine::AudioClip;
using engine::AudioClips;
using engine::AudioSystem;
using KodoExtension::Audio::AudioItem;
using KodoExtension::Audio::AudioManager;
using KodoExtension::Audio::AudioMixerGroupType;
using KodoExtension::Audio::KodoAudioSettings;

// Limits for the mean square of the mix: 1e-4 is an RMS level of 0.01 and 1e-8 one of 0.0001. The
// wide gap between them keeps a faint remainder from counting as either heard or silent.
constexpr double kHeard = 1e-4;
constexpr double kQuiet = 1e-8;
constexpr float kStep = 1.0f / 60;

// Gives each test a fresh runtime, settings store and loopback output, with a listener and one
// manager built from the game's assets. Tests call the manager, then use Run to advance frames and
// measure what was mixed.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KodoExtension::Install();
    // The store must be current before the manager's first frame, which reads the volumes from it.
    engine::SettingsStore::SetCurrent(&store_);
    // The defaults are static, so entries from an earlier test would change the volumes read here.
    KodoAudioSettings::defaultVolums.clear();
    ASSERT_TRUE(AudioSystem::Open(engine::AudioOutput::Loopback));
    runtime_ = std::make_unique<engine::Runtime>();
    engine::SceneObject::Create("Camera")->AddComponent<engine::AudioListener>();
    audio = engine::SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
    audio->mainMixer = engine::AssetRef<engine::AudioMixer>("Audio/MainMixer");
    audio->audioItemTemplate = engine::AssetRef<AudioItem>("Prefabs/Audio Item");
    audio->buttonClickAudio = AudioClips::Load("Audio/click");
    // Fatal checks, because the tests cannot say anything useful without the mixer and the player
    // template.
    ASSERT_NE(audio->mainMixer.Get(), nullptr);
    ASSERT_NE(audio->audioItemTemplate.Get(), nullptr);
    Run(1);  // the manager's first frame applies the stored volumes
  }
  void TearDown() override {
    // The runtime goes first, while audio is still open, so scene objects are not torn down after
    // the system they play through. The clips are unloaded last, once output is closed.
    runtime_.reset();
    AudioSystem::SetPaused(false);
    AudioSystem::Close();
    AudioClips::UnloadAll();
    // The current store is a pointer to a member of this fixture, so it has to be cleared before
    // the fixture dies.
    engine::SettingsStore::SetCurrent(nullptr);
  }

  /// Runs `frames` frames, mixing each one's share of output; the mean square of the mix.
  double Run(int frames) {
    // One sixtieth of a second of output per frame keeps mixed audio in step with kStep. The
    // buffer holds twice that many floats because the output has two channels.
    constexpr int kPerFrame = AudioSystem::kLoopbackRate / 60;
    std::vector<float> mix(2 * kPerFrame);
    double energy = 0;
    for (int f = 0; f < frames; ++f) {
      runtime_->Frame(kStep);
      AudioSystem::Render(mix.data(), kPerFrame);
      for (float v : mix) energy += static_cast<double>(v) * v;
    }
    // The sum is divided by the number of samples over all frames, so runs of different length
    // compare against the same limits. Zero frames give 0 instead of a division by zero.
    return frames > 0 ? energy / (2.0 * kPerFrame * frames) : 0;
  }

  /// Music streams start once their decoder, on its own thread, has the first chunk: frames never wait
  /// for it, so the test does (a second at most).
  double RunUntilHeard() {
    // Each try sleeps 5 ms and also advances the game by one frame. On a timeout the last quiet
    // value is returned, so the caller's check against kHeard fails.
    double energy = 0;
    for (int i = 0; i < 200 && energy <= kHeard; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      energy = Run(1);
    }
    return energy;
  }

  // A missing clip is reported with its path but does not end the test; the null is still
  // returned.
  static AudioClip* Clip(const std::string& path) {
    AudioClip* clip = AudioClips::Load(path);
    EXPECT_NE(clip, nullptr) << path;
    return clip;
  }

  float MixerDb(const char* param) const {
    // Starting from NaN makes every later comparison fail if the parameter was never written.
    float dB = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(audio->mainMixer->GetFloat(param, &dB)) << param;
    return dB;
  }

  AudioManager* audio = nullptr;

 private:
  engine::MemorySettingsStore store_;
  std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(AudioManagerTest, AJumpAndACoinAreHeardAfterTheyPlayAndNotBefore) {
  // Silence first, so that the energy measured next can only come from the jump.
  EXPECT_LT(Run(10), kQuiet);
  audio->PlaySFX(Clip("Audio/jump_1"));
  EXPECT_GT(Run(10), kHeard);
  // A second and a half lets the clip run out before silence is expected again.
  Run(90);
  EXPECT_LT(Run(5), kQuiet);

  // A coin is heard where it is: beside the listener, not beyond its distance.
  audio->Play3DSFX(Clip("Audio/coin"), {0, 0, 100}, 60, engine::AudioRolloffMode::Linear);
  EXPECT_LT(Run(10), kQuiet);
  // Waits out the distant coin, so the one heard next is the coin placed 2 units away.
  Run(90);
  audio->Play3DSFX(Clip("Audio/coin"), {0, 0, 2}, 60, engine::AudioRolloffMode::Linear);
  EXPECT_GT(Run(10), kHeard);
}

TEST_F(AudioManagerTest, EffectsAtVolumeZeroAreSilentWhileTheMusicPlaysOn) {
  KodoAudioSettings::SetVolumn(AudioMixerGroupType::SFX, 0);
  // Volume 0 has no finite decibel value, so it is mapped to a floor near -120 dB.
  EXPECT_LE(MixerDb("SfxVolume"), -119.0f);
  // A looping clip keeps the effect playing throughout, so the silence is due to the volume and
  // not to the clip having ended.
  audio->PlaySound(Clip("Audio/cycling_loop"), AudioMixerGroupType::SFX, true);
  EXPECT_LT(Run(10), kQuiet);
  audio->ChangeBGMusic(Clip("Audio/Music/main_theme"), false);
  ASSERT_GT(RunUntilHeard(), kHeard);
  EXPECT_GT(Run(10), kHeard);
  EXPECT_NEAR(MixerDb("BgMusicVolume"), 0.0f, 0.01f);
}

TEST_F(AudioManagerTest, SwitchingEffectsOffKeepsTheirStoredVolume) {
  KodoAudioSettings::SetVolumn(AudioMixerGroupType::SFX, 0.5f);
  // 20 x log10(0.5) is -6.02 dB.
  EXPECT_NEAR(MixerDb("SfxVolume"), -6.02f, 0.01f);
  KodoAudioSettings::SetOn(AudioMixerGroupType::SFX, false);
  EXPECT_NEAR(MixerDb("SfxVolume"), -120.0f, 0.01f);
  // The switch has its own key: the volume stays 0.5 while the flag becomes 0, which is how Toggle
  // can bring back -6.02 dB.
  EXPECT_FLOAT_EQ(engine::SettingsStore::Current().GetFloat("audio_volumn_SFX", -1), 0.5f);
  EXPECT_EQ(engine::SettingsStore::Current().GetInt("is_audio_on_SFX", -1), 0);
  KodoAudioSettings::Toggle(AudioMixerGroupType::SFX);
  EXPECT_NEAR(MixerDb("SfxVolume"), -6.02f, 0.01f);
  EXPECT_NEAR(MixerDb("MasterVolume"), 0.0f, 0.01f);
}

TEST_F(AudioManagerTest, APausedGamePausesItsEffectsWhereTheyAreButNotMusicOrClicks) {
  AudioItem* ride = audio->PlaySound(Clip("Audio/cycling_loop"), AudioMixerGroupType::SFX, true);
  ASSERT_NE(ride, nullptr);
  EXPECT_GT(Run(10), kHeard);

  engine::Time::SetTimeScale(0);  // what the pause popups do
  // One frame lets the pause take effect before the position is read.
  Run(1);
  const float pausedAt = ride->Source()->time;
  EXPECT_LT(Run(10), kQuiet);
  EXPECT_FLOAT_EQ(ride->Source()->time, pausedAt);
  audio->PlayButtonClickSFX();
  EXPECT_GT(Run(3), kHeard);
  // A second lets the click die away, so the sound measured next belongs to the music.
  Run(60);
  audio->ChangeBGMusic(Clip("Audio/Music/main_theme"), false);
  ASSERT_GT(RunUntilHeard(), kHeard);
  EXPECT_GT(Run(10), kHeard);
  audio->PauseBGMusic();
  // Two frames for the pause to reach the mix before silence is measured.
  Run(2);
  EXPECT_LT(Run(10), kQuiet);

  engine::Time::SetTimeScale(1);
  EXPECT_GT(Run(10), kHeard);
  // The position moves on from where the pause held it.
  EXPECT_GT(ride->Source()->time, pausedAt);
}

TEST_F(AudioManagerTest, ChangingToTheMusicPlayingGoesOnUnlessOverridden) {
  AudioClip* theme = Clip("Audio/Music/main_theme");
  audio->ChangeBGMusic(theme, false);
  // The same player is compared again after the clip changes below.
  AudioItem* music = audio->bgAudioItem.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(audio->playingBGMusicID, theme->id());
  Run(60);
  const float at = music->Source()->time;
  EXPECT_GT(at, 0.9f);
  audio->ChangeBGMusic(theme, false);
  // No frame runs between the calls, so the position must match unless the music was restarted.
  // Passing true for the same clip does rewind it.
  EXPECT_FLOAT_EQ(music->Source()->time, at);
  audio->ChangeBGMusic(theme, true);
  EXPECT_LT(music->Source()->time, 0.1f);
  // Another world's loop takes the same player.
  AudioClip* city = Clip("Audio/Music/neon_city");
  audio->ChangeBGMusic(city, false);
  EXPECT_EQ(audio->bgAudioItem.Get(), music);
  EXPECT_EQ(audio->playingBGMusicID, city->id());
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/neon_city");
  // A null clip leaves the current music in place, even with the override set.
  audio->ChangeBGMusic(nullptr, true);
  EXPECT_EQ(audio->playingBGMusicID, city->id());
  // Half a second of playback gives the replay a position to rewind from.
  Run(30);
  audio->ReplayBGMusic();
  EXPECT_LT(music->Source()->time, 0.1f);
  EXPECT_TRUE(music->IsPlaying());
}

// Calls that come before the interval has passed are dropped, not queued: sfxPlayed counts only
// those that really played.
TEST_F(AudioManagerTest, ADelayedEffectAskedForEveryFramePlaysOncePerInterval) {
  AudioClip* coin = Clip("Audio/coin");
  const int before = audio->sfxPlayed();
  // 0.21 s is 12.6 frames: it plays on frames 0, 13, 26, 39 and 52 of 60.
  for (int f = 0; f < 60; ++f) {
    audio->PlayDelaySFX(coin, 0.21f);
    Run(1);
  }
  EXPECT_EQ(audio->sfxPlayed() - before, 5);
  // Each clip has its own limiter; the delay asked for holds from the next call.
  AudioClip* jump = Clip("Audio/jump_2");
  // This call plays and sets a wait of 1 s. At 30 frames (0.5 s) the next is refused although it
  // asks for 0; at 61 frames (about 1.02 s) it plays.
  audio->PlayDelaySFX(jump, 1);
  EXPECT_EQ(audio->sfxPlayed() - before, 6);
  Run(30);
  audio->PlayDelaySFX(jump, 0);
  EXPECT_EQ(audio->sfxPlayed() - before, 6);
  Run(31);
  audio->PlayDelaySFX(jump, 0);
  EXPECT_EQ(audio->sfxPlayed() - before, 7);
}

TEST_F(AudioManagerTest, AOneShotsPlayerIsIdleAgainJustAfterItsClipAndIsReused) {
  AudioClip* jump = Clip("Audio/jump_1");
  audio->PlaySFX(jump);
  // The first effect makes one player as a child of the manager.
  ASSERT_EQ(audio->sceneObject().children().size(), 1u);
  AudioItem* item = audio->sceneObject().children()[0]->GetComponent<AudioItem>();
  ASSERT_NE(item, nullptr);
  // The count is capped at 600 frames, so a clip that never ends fails the length check below
  // instead of hanging the test.
  int frames = 0;
  while (item->Source()->isPlaying() && frames < 600) frames += (Run(1), 1);
  EXPECT_NEAR(frames * kStep, jump->length(), 2 * kStep);
  // Four frames are 0.067 s, so the player is still out; after eight, 0.133 s, it has been
  // returned and deactivated.
  Run(4);  // under 0.1 s after the end
  EXPECT_EQ(audio->idleCount(), 0u);
  EXPECT_TRUE(item->sceneObject().activeSelf());
  Run(4);
  EXPECT_EQ(audio->idleCount(), 1u);
  EXPECT_TRUE(audio->HoldsIdle(item));
  EXPECT_FALSE(item->sceneObject().activeSelf());

  audio->PlaySFX(Clip("Audio/coin"));
  // The idle player is taken back and activated with the new clip, so no second child appears.
  EXPECT_EQ(audio->sceneObject().children().size(), 1u);
  EXPECT_EQ(audio->idleCount(), 0u);
  EXPECT_TRUE(item->sceneObject().activeSelf());
  EXPECT_EQ(item->Source()->clip->path(), "Audio/coin");
}

TEST_F(AudioManagerTest, PreparedPlayersWaitIdleFromTheFirstFrameAndOneShotsTakeThem) {
  // Removes the fixture's manager and runs a frame so that it is gone before its replacement is
  // created.
  engine::SceneObject::Destroy(&audio->sceneObject());
  Run(1);
  audio = engine::SceneObject::Create("Prepared")->AddComponent<AudioManager>();
  audio->mainMixer = engine::AssetRef<engine::AudioMixer>("Audio/MainMixer");
  audio->audioItemTemplate = engine::AssetRef<AudioItem>("Prefabs/Audio Item");
  // Has to be set before the manager's first frame, since that is when the players are prepared.
  audio->preparedPlayers = 3;
  Run(1);
  EXPECT_EQ(audio->idleCount(), 3u);
  ASSERT_EQ(audio->sceneObject().children().size(), 3u);
  for (const auto& player : audio->sceneObject().children()) EXPECT_FALSE(player->activeSelf());
  audio->PlaySFX(Clip("Audio/coin"));
  audio->PlaySFX(Clip("Audio/jump_1"));
  EXPECT_EQ(audio->sceneObject().children().size(), 3u) << "no player made while prepared ones wait";
  // Two effects take two of the three waiting players, leaving one idle.
  EXPECT_EQ(audio->idleCount(), 1u);
  EXPECT_GT(Run(10), kHeard);
}

TEST_F(AudioManagerTest, FadesRunOnUnscaledTimeAndPauseAtTheEnd) {
  AudioItem* loop = audio->PlaySound(Clip("Audio/cycling_loop"), AudioMixerGroupType::SFX, true);
  engine::Time::SetTimeScale(0.5f);
  loop->PauseSmoothy(10);
  Run(1);
  // A single step lowers the volume from 1 to about 0.83. The source is not paused yet, because
  // the pause waits until the fade reaches 0.
  EXPECT_GT(loop->Source()->volume, 0.5f);  // one step of 10 x 1/60
  EXPECT_FALSE(loop->Source()->isPaused());
  Run(60);
  EXPECT_EQ(loop->Source()->volume, 0.0f);
  EXPECT_TRUE(loop->Source()->isPaused());
  loop->UnpauseSmoothy(10);
  Run(60);
  EXPECT_EQ(loop->Source()->volume, 1.0f);
  EXPECT_TRUE(loop->IsPlaying());
  // A new fade replaces the running one; an immediate pause ends both.
  loop->SmoothVolumn(0.2f, 1, nullptr);
  loop->PauseImmedietely();
  Run(30);
  // Had the fade towards 0.2 survived the immediate pause, half a second would have raised the
  // volume above 0.
  EXPECT_EQ(loop->Source()->volume, 0.0f);
  EXPECT_TRUE(loop->Source()->isPaused());

  // The null entry checks that the list may contain gaps.
  std::vector<AudioItem*> items{loop, nullptr};
  KodoExtension::Audio::AudioExtension::Recyle(items);
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(audio->HoldsIdle(loop));
  // Recycling undoes the pause and the zero volume, so the next user of this player does not
  // inherit silence.
  EXPECT_FALSE(loop->Source()->isPaused());
  EXPECT_EQ(loop->Source()->volume, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST(KodoAudioSettingsTest, StoredVolumesAreClampedWhenReadAndNamedInTheLog) {
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  KodoAudioSettings::defaultVolums.clear();
  KodoAudioSettings::SetDefault(AudioMixerGroupType::BgMusic, 0.7f);
  std::vector<std::string> lines;
  // The bad values below are logged on purpose, so stderr is muted and the lines are collected by
  // the sink.
  engine::Log::SetStderr(false);
  const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  struct Case {
    float stored;
    float read;
  };
  // Values outside 0 to 1, infinity included, are clamped to the nearer end. NaN has no nearer
  // end, so it gives the default of 0.7.
  for (const Case& c :
       {Case{-0.5f, 0}, Case{1.7f, 1}, Case{0.3f, 0.3f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.7f},
        Case{std::numeric_limits<float>::infinity(), 1}}) {
    // Written straight to the store, so the value is seen by the read alone and not by SetVolumn.
    store.SetFloat("audio_volumn_BgMusic", c.stored);
    lines.clear();
    EXPECT_FLOAT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::BgMusic), c.read) << c.stored;
    // The negated form also counts NaN as bad, because both of its comparisons are false.
    const bool bad = !(c.stored >= 0 && c.stored <= 1);
    ASSERT_EQ(lines.size(), bad ? 1u : 0u) << c.stored;
    if (bad) {
      EXPECT_NE(lines[0].find("\"audio_volumn_BgMusic\""), std::string::npos) << lines[0];
    }
  }
  // Once per bad value, not on every read.
  lines.clear();
  // The store still holds infinity from the last case, which has already been reported once.
  KodoAudioSettings::GetVolumn(AudioMixerGroupType::BgMusic);
  EXPECT_TRUE(lines.empty());

  store.DeleteAll();
  EXPECT_FLOAT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::BgMusic), 0.7f);  // the default
  // A group without a default reads as full volume.
  EXPECT_FLOAT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::Master), 1.0f);
  EXPECT_FALSE(store.HasKey("audio_volumn_BgMusic"));  // defaults are not stored
  std::vector<AudioMixerGroupType> volumes, states;
  auto v =
      KodoAudioSettings::OnChangeAudioVolumn.Subscribe([&](AudioMixerGroupType t) { volumes.push_back(t); });
  auto s =
      KodoAudioSettings::OnChangeAudioState.Subscribe([&](AudioMixerGroupType t) { states.push_back(t); });
  KodoAudioSettings::SetVolumn(AudioMixerGroupType::Master, 0.4f);
  KodoAudioSettings::Toggle(AudioMixerGroupType::Master);
  // Each setter raises only its own event: SetVolumn the volume one, Toggle the state one.
  EXPECT_EQ(volumes, std::vector<AudioMixerGroupType>{AudioMixerGroupType::Master});
  EXPECT_EQ(states, std::vector<AudioMixerGroupType>{AudioMixerGroupType::Master});
  // Reading a group that is off gives 0, while its stored 0.4 is kept for switching back on.
  EXPECT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::Master), 0.0f);  // off
  EXPECT_FLOAT_EQ(store.GetFloat("audio_volumn_Master", -1), 0.4f);
  EXPECT_EQ(store.GetInt("is_audio_on_Master", -1), 0);
  // The handlers and the sink capture locals by reference, so they must be removed before this
  // test returns.
  KodoAudioSettings::OnChangeAudioVolumn.Unsubscribe(v);
  KodoAudioSettings::OnChangeAudioState.Unsubscribe(s);
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderr(true);
  engine::SettingsStore::SetCurrent(nullptr);
  // The defaults are static and would otherwise reach later tests.
  KodoAudioSettings::defaultVolums.clear();
}

}  // namespace
