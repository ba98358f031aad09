// What is heard, on the loopback output: OpenAL Soft mixes for real and the test reads the mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Plays sources against the loopback device and measures the rendered samples. The listener and,
// by default, the sources stand at the origin, so distance matters only where a test sets it.
// Unlike the scratch asset helper, the sink here keeps lines of every level, so a count of lines
// includes warnings and notes too.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved ahead of the first ASSERT: googletest runs TearDown even after SetUp fails, and
    // TearDown puts this root back.
    previousRoot_ = Resources::root();
    const char* fixtures = std::getenv("VL_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    Resources::SetRoot(std::string(fixtures) + "/audio");
    RegisterAudioTypes();
    sink_ = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Log::SetStderr(false);
    ASSERT_TRUE(AudioSystem::Open(AudioOutput::Loopback));
    runtime_ = std::make_unique<Runtime>();
    SceneObject::Create("Camera")->AddComponent<AudioListener>();
  }
  void TearDown() override {
    // The runtime goes first, so the sources are gone before the device closes and before the
    // clips they point at are unloaded.
    runtime_.reset();
    // The pause is static state and would otherwise carry over into the next test.
    AudioSystem::SetPaused(false);
    AudioSystem::Close();
    AudioClips::UnloadAll();
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
    Resources::SetRoot(previousRoot_);
  }

  /// Runs `frames` frames of 1/60 s, mixing the output of each; returns the mean square of the mix.
  double Run(int frames) {
    // Sample frames for each 1/60 s step. The buffer holds two floats for each, one per channel,
    // which is why the divisor below has the factor 2 as well.
    constexpr int kPerFrame = AudioSystem::kLoopbackRate / 60;
    std::vector<float> mix(2 * kPerFrame);
    double energy = 0;
    for (int f = 0; f < frames; ++f) {
      // The game frame runs before the mix, so a change made by the test is applied before its
      // sound is measured.
      runtime_->Frame(1.0f / 60);
      AudioSystem::Render(mix.data(), kPerFrame);
      for (float v : mix) energy += static_cast<double>(v) * v;
    }
    // Zero frames return 0 instead of dividing by zero.
    return frames > 0 ? energy / (2.0 * kPerFrame * frames) : 0;
  }

  // The clip may be null when its file can't be loaded; tests that need sound assert on it first.
  // The scene object owns the returned source.
  AudioSource* Source(const std::string& clip, Vector3 at = {}) {
    auto* o = SceneObject::Create("Source");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = AudioClips::Load(clip);
    return s;
  }

  std::vector<std::string> lines;
  std::unique_ptr<Runtime> runtime_;

 private:
  std::string previousRoot_;
  int sink_ = 0;
};

// Mean square above which a mix counts as sound, equal to an RMS level of 0.01. The checks for
// silence use limits of 1e-8 or lower, so a faint leftover fails both ways.
constexpr double kHeard = 1e-4;

TEST_F(AudioTest, APlayedClipIsHeardOnlyAfterPlayAndStopsAtItsEnd) {
  AudioSource* s = Source("Audio/tone");
  ASSERT_NE(s->clip, nullptr);
  EXPECT_FALSE(s->clip->streamed());
  EXPECT_NEAR(s->clip->length(), 0.5f, 0.01f);
  EXPECT_EQ(Run(10), 0.0);
  s->Play();
  // Ten frames are about 0.17 s; with the 25 that follow, 35 frames make 0.58 s, past the clip's
  // 0.5 s.
  EXPECT_GT(Run(10), kHeard);
  EXPECT_TRUE(s->isPlaying());
  // 0.5 s in all: the source's own clock ends it, and the mix goes quiet.
  Run(25);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_LT(Run(5), 1e-8);
  // A finished source must give its voice back without a call to Stop.
  EXPECT_EQ(AudioSystem::VoicesInUse(), 0);
}

TEST_F(AudioTest, GainFollowsTheGroupChainInDecibels) {
  auto* mixer = Resources::Get().Load<AudioMixer>("Audio/TestMixer");
  ASSERT_NE(mixer, nullptr);
  AudioMixerGroup* sfx = mixer->FindGroup("Sfx");
  ASSERT_NE(sfx, nullptr);
  EXPECT_EQ(sfx->parent(), mixer->FindGroup("Master"));
  AudioSource* s = Source("Audio/tone");
  s->outputAudioMixerGroup = sfx;
  s->loop = true;
  s->Play();
  // Lets the level settle before measuring. The same wait comes before the later measurements.
  Run(3);
  const double full = Run(6);
  ASSERT_GT(full, kHeard);
  // -6 dB on the group and -6 dB on its parent: a quarter of the amplitude, a sixteenth of the energy.
  EXPECT_TRUE(mixer->SetFloat("SfxVolume", -6.0206f));
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
  Run(3);
  // 10^(-6.0206 / 20) is 0.5, so the two groups give 0.5 * 0.5 = 0.25 in amplitude and 0.0625 in
  // energy. Dividing by the earlier level cancels out how loud the clip itself is.
  EXPECT_NEAR(Run(6) / full, 1.0 / 16, 0.01);
  float db = 0;
  EXPECT_TRUE(mixer->GetFloat("SfxVolume", &db));
  EXPECT_FLOAT_EQ(db, -6.0206f);
  EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0));
  // The floor silences the group but not its sibling.
  mixer->SetFloat("MasterVolume", 0);
  // The parent is back at 0 dB, so any silence comes from this group alone.
  mixer->SetFloat("SfxVolume", AudioMixer::kMinDb);
  AudioSource* music = Source("Audio/tone");
  music->outputAudioMixerGroup = mixer->FindGroup("BgMusic");
  Run(3);
  // The second source hasn't been played yet, so this measures only the silenced group.
  EXPECT_LT(Run(6), 1e-9);
  music->loop = true;
  music->Play();
  Run(3);
  EXPECT_GT(Run(6), kHeard);
}

TEST_F(AudioTest, TheGamesPauseHoldsSourcesWhereTheyAreButNotThoseThatIgnoreIt) {
  AudioSource* effect = Source("Audio/tone");
  effect->Play();
  Run(6);
  // The clip doesn't loop and lasts 0.5 s. The frames run while it is unpaused add up to 6 + 6 +
  // 3, or 0.25 s, so it can't end by itself during the test.
  const float at = effect->time;
  AudioSystem::SetPaused(true);
  EXPECT_LT(Run(10), 1e-9);
  EXPECT_FLOAT_EQ(effect->time, at);
  EXPECT_TRUE(effect->isPaused());
  AudioSource* menu = Source("Audio/tone");
  menu->ignorePause = true;
  menu->Play();
  EXPECT_GT(Run(6), kHeard);
  // Stopped before the pause is lifted, so the sound heard next can only be the effect.
  menu->Stop();
  AudioSystem::SetPaused(false);
  EXPECT_GT(Run(6), kHeard);
  EXPECT_GT(effect->time, at);
  // A source's own pause holds through the game's pause and un-pause.
  effect->Pause();
  // Lifting the game's pause must not clear the source's own: the two are separate states, and
  // either one holds the sound.
  AudioSystem::SetPaused(true);
  AudioSystem::SetPaused(false);
  EXPECT_LT(Run(6), 1e-9);
  effect->UnPause();
  EXPECT_GT(Run(3), kHeard);
}

TEST_F(AudioTest, AStreamedLoopKeepsProducingPastItsEnd) {
  AudioSource* s = Source("Audio/long_loop");
  ASSERT_NE(s->clip, nullptr);
  EXPECT_TRUE(s->clip->streamed());
  EXPECT_EQ(s->clip->decodedBytes(), 0u);
  s->loop = true;
  s->time = 10.5f;  // half a second before the wrap
  s->Play();
  // The first chunk comes from the worker: wait for it, as a frame never does.
  double energy = 0;
  // Sleeps because the worker needs real time, while Run advances only game time. At most 200
  // tries, so a stream that doesn't start fails instead of hanging.
  for (int i = 0; i < 200 && energy <= kHeard; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    energy = Run(1);
  }
  ASSERT_GT(energy, kHeard);
  // Two seconds, across the wrap: every tenth of a second holds sound.
  for (int step = 0; step < 20; ++step) {
    // Leaves the worker a moment to supply further chunks, since these frames run much faster than
    // real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(Run(6), kHeard) << "silent at step " << step;
  }
  EXPECT_TRUE(s->isPlaying());
  // 10.5 s plus the two seconds played, less a length of about 11 s, is near 1.5 s. Without the
  // wrap it would read 12.5 s or more.
  EXPECT_LT(s->time, 2.0f);
}

TEST_F(AudioTest, LinearRolloffIsSilentBeyondMaxDistance) {
  struct Case {
    float distance;
    bool heard;
  };
  for (const Case c : {Case{2, true}, Case{9, true}, Case{12, false}, Case{50, false}}) {
    // Distance is taken along z from the listener at the origin. At 9 of 10 a linear fall leaves a
    // tenth of the amplitude, a hundredth of the energy, which must still count as heard.
    AudioSource* s = Source("Audio/tone", Vector3{0, 0, c.distance});
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 0;
    s->maxDistance = 10;
    s->loop = true;
    s->Play();
    Run(2);
    const double e = Run(4);
    if (c.heard) {
      EXPECT_GT(e, kHeard) << c.distance;
    } else {
      EXPECT_LT(e, 1e-9) << c.distance;
    }
    // The loop would go on sounding into the next case, where silence may be expected.
    s->Stop();
    Run(1);
  }
}

TEST_F(AudioTest, AMissingOrCorruptFileIsNullLoggedOnceWithItsPath) {
  for (const std::string path : {"Audio/nothing_here", "Audio/corrupt", "Audio/truncated"}) {
    lines.clear();
    EXPECT_EQ(AudioClips::Load(path), nullptr) << path;
    EXPECT_EQ(AudioClips::Load(path), nullptr) << path;
    // Two loads but one line: the failure is remembered, so asking again stays quiet.
    ASSERT_EQ(lines.size(), 1u) << path;
    // Drops the six characters of "Audio/" and looks for the bare file name.
    EXPECT_NE(lines[0].find(path.substr(6)), std::string::npos) << lines[0];
  }
  // A source with no clip plays nothing and stays stopped.
  AudioSource* s = Source("Audio/corrupt");
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipsKeepTheirIdentityAndCountTheirDecodedBytes) {
  AudioClip* a = AudioClips::Load("Audio/tone");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AudioClips::Load("Audio/tone"), a);
  EXPECT_NE(a->id(), 0);
  // 0.5 s of 16-bit mono at 44.1 kHz.
  EXPECT_EQ(AudioClips::DecodedBytes(), 22050u * 2);
}

TEST_F(AudioTest, AFolderLoadsEveryGoodClipAheadAndLogsEachBadOneOnce) {
  EXPECT_EQ(AudioClips::LoadFolder("Audio"), 2);  // tone and long_loop; corrupt and truncated refused
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(AudioClips::DecodedBytes(), 22050u * 2) << "the short clip is decoded, the long one streams";
  lines.clear();
  ASSERT_NE(AudioClips::Load("Audio/long_loop"), nullptr);
  // The folder load already holds this clip, so asking for it logs nothing.
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(AudioClips::LoadFolder("No such folder"), 0);
}

TEST_F(AudioTest, ASourceOfADeactivatedObjectStops) {
  AudioSource* s = Source("Audio/tone");
  s->loop = true;
  s->Play();
  EXPECT_GT(Run(3), kHeard);
  s->sceneObject().SetActive(false);
  // Checked with no frame in between: deactivating stops the source at once.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_LT(Run(3), 1e-9);
}

TEST_F(AudioTest, ALostDeviceGoesSilentWithOneLineAndSourcesRunOn) {
  AudioSource* s = Source("Audio/tone");
  s->Play();
  Run(3);
  // Drops the earlier lines so that the count below covers the loss alone.
  lines.clear();
  AudioSystem::SimulateDeviceLossForTests();
  Run(6);
  EXPECT_TRUE(AudioSystem::IsSilent());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silent"), std::string::npos);
  EXPECT_TRUE(s->isPlaying());
  // 3 + 6 + 30 frames are 0.65 s, so the 0.5 s clip ends on time although nothing is mixed.
  Run(30);
  EXPECT_FALSE(s->isPlaying());
  // Played while silent: the clock still runs and ends it.
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Run(40);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, VoicesBeyondThePoolAreTakenFromTheOldestOneShot) {
  std::vector<AudioSource*> sources;
  // No frame runs between the plays, so the voices must be handed over inside Play itself.
  for (int i = 0; i < AudioSystem::kMaxVoices + 5; ++i) {
    sources.push_back(Source("Audio/tone"));
    sources.back()->Play();
  }
  EXPECT_LE(AudioSystem::VoicesInUse(), AudioSystem::kMaxVoices);
  EXPECT_FALSE(sources.front()->isAudible());
  // Losing its voice only silences the source; it still counts as playing.
  EXPECT_TRUE(sources.front()->isPlaying());
  EXPECT_TRUE(sources.back()->isAudible());
}

}  // namespace
}  // namespace engine
