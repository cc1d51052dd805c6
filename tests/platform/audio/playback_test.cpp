/*
 * Tests how audio sources progress through clips, using silent clips and a simulated world, so
 * results depend on elapsed time and state and not on sound. Each test starts clips on the
 * fixture's source, advances the world by set amounts and reads back time, voice counts and the
 * effective pitch and volume. Durations are chosen to land just before or just after a clip's end.
 * The mixer, the listener and the device backend are varied around that same source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_registry.h"
#include "platform/time/time.h"
#include "tests/support/world.h"

namespace platform {
namespace {

using testing::World;

// A silent clip of the given length (1000 samples a second).
std::shared_ptr<AudioClip> Clip(float seconds) {
  // The sample count is truncated to a whole number: 0.75 s gives 750 samples.
  return std::make_shared<AudioClip>("clip", std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f), 1000);
}

class PlaybackTest : public ::testing::Test {
 protected:
  // The world must be declared before the source, because members are initialised in order and the
  // source is created inside it. The 0.011 tolerances on playback time sit just above the 0.01
  // passed here.
  World world{0.01f};
  AudioSource& source = world.Create("Speaker").AddComponent<AudioSource>();
};

TEST_F(PlaybackTest, OneShotsOverlapAndEndWhenPlayedOnUnscaledTime) {
  Time::SetTimeScale(0.25f);  // slow motion does not slow sounds down
  source.PlayOneShot(Clip(0.5f), 0.5f);
  world.Simulate(0.2f);
  source.PlayOneShot(Clip(0.5f));
  EXPECT_EQ(source.oneShotCount(), 2);
  EXPECT_TRUE(source.isPlaying());
  world.Simulate(0.27f);
  EXPECT_EQ(source.oneShotCount(), 2) << "0.47 s in, the first is still playing";
  // Now 0.52 s in: the first sound ended at 0.5, while the second, started at 0.2, runs until 0.7.
  world.Simulate(0.05f);
  EXPECT_EQ(source.oneShotCount(), 1);
  world.Simulate(0.2f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(PlaybackTest, MainClipLoopsOrEndsAndStopEndsEverything) {
  source.SetClip(Clip(0.5f));
  source.SetLoop(true);
  source.Play();
  world.Simulate(1.25f);
  EXPECT_TRUE(source.isPlaying());
  // 1.25 s through a 0.5 s loop is two full rounds plus 0.25 s.
  EXPECT_NEAR(source.time(), 0.25f, 0.011f);

  source.PlayOneShot(Clip(1.0f));
  source.Stop();
  // Stop has to end the one-shot as well as the main clip, since either would keep isPlaying true.
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);

  source.SetLoop(false);
  source.Play();
  world.Simulate(0.3f);
  source.Play();  // restarts from the beginning
  EXPECT_EQ(source.time(), 0.0f);
  // The clip ends at 0.5 s counted from the second Play. Without the restart it would be 0.79 s in
  // and already over.
  world.Simulate(0.49f);
  EXPECT_TRUE(source.isPlaying());
  world.Simulate(0.02f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTest, MixerParametersSetPitchAndVolumeOfRoutedSources) {
  auto mixer = std::make_shared<AudioMixer>();
  auto sounds = mixer->AddGroup("Sounds");
  mixer->ExposeParameter("masterPitch", mixer->master(), AudioMixer::Property::Pitch);
  mixer->ExposeParameter("soundsVolume", sounds, AudioMixer::Property::VolumeDb);
  source.SetOutputAudioMixerGroup(sounds);
  source.SetPitch(1.5f);
  source.SetVolume(0.8f);

  ASSERT_TRUE(mixer->SetFloat("masterPitch", 0.5f));
  // -6.0206 dB is a factor of 10^(-6.0206 / 20), about 0.5, so the source's volume of 0.8 becomes
  // 0.4. Pitches multiply too: 1.5 times 0.5 gives 0.75, which shows that the master group acts on
  // sources routed to its child group.
  ASSERT_TRUE(mixer->SetFloat("soundsVolume", -6.0206f));
  EXPECT_FLOAT_EQ(source.EffectivePitch(), 0.75f);
  EXPECT_NEAR(source.EffectiveVolume(), 0.4f, 1e-4f);
  float value = 0.0f;
  EXPECT_TRUE(mixer->GetFloat("masterPitch", value));
  EXPECT_EQ(value, 0.5f);
  EXPECT_FALSE(mixer->SetFloat("noSuchParameter", 1.0f));
  EXPECT_FALSE(mixer->GetFloat("noSuchParameter", value));

  // At three-quarter speed a 0.75 s clip lasts one second.
  source.PlayOneShot(Clip(0.75f));
  world.Simulate(0.5f);
  EXPECT_TRUE(source.isPlaying());
  world.Simulate(0.49f);
  EXPECT_TRUE(source.isPlaying());
  world.Simulate(0.02f);
  EXPECT_FALSE(source.isPlaying());

  EXPECT_TRUE(mixer->ClearFloat("masterPitch"));
  // Clearing the parameter returns the master pitch to 1, leaving only the source's own 1.5.
  EXPECT_FLOAT_EQ(source.EffectivePitch(), 1.5f);
  source.SetMute(true);
  EXPECT_EQ(source.EffectiveVolume(), 0.0f);
}

TEST_F(PlaybackTest, GameMixerExposesMasterPitchAndResetsWithTheWorld) {
  const auto& mixer = ClipRegistry::mixer();
  for (const char* name : {"masterPitch", "masterVolume", "musicVolume", "soundsVolume"}) {
    // Starts at a value no test sets, and the name is printed on failure because the loop shares
    // one check.
    float value = -1.0f;
    EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
  }
  source.SetOutputAudioMixerGroup(mixer->FindGroup("Sounds"));
  mixer->SetFloat("masterPitch", 0.6f);
  EXPECT_FLOAT_EQ(source.EffectivePitch(), 0.6f);
  // This mixer belongs to the registry and outlives the test's world, so a changed pitch would
  // carry over if the reset did not restore it.
  FrameLoop::ResetAll();
  float pitch = 0.0f;
  mixer->GetFloat("masterPitch", pitch);
  EXPECT_EQ(pitch, 1.0f);
}

TEST_F(PlaybackTest, OnlyActiveSourcesPlayAndPauseHoldsPlayback) {
  source.SetClip(Clip(1.0f));
  source.Play();
  AudioListener::SetPause(true);
  world.Simulate(0.5f);
  // Play was accepted but time has not moved, so a paused listener holds the sound at its start
  // and does not drop it.
  EXPECT_EQ(source.time(), 0.0f);
  AudioListener::SetPause(false);
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.5f);

  source.sceneObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.PlayOneShot(Clip(1.0f));
  EXPECT_FALSE(source.isPlaying()) << "an inactive source plays nothing";

  source.sceneObject().SetActive(true);
  source.Play();
  // Exactly one voice shows that the two refused calls made while inactive were not queued for
  // later.
  EXPECT_EQ(Audio::PlayingVoiceCount(), 1);
  DestroyNow(&source.sceneObject());
  EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

// With or without a device, the state the game reads is the same.
TEST_F(PlaybackTest, DeviceOrSilentBackendKeepsTheSameState) {
  // Auto may end up with either backend, depending on the machine, so the test reads which one it
  // got and expects the same playback state from both.
  Audio::Open(AudioBackendKind::Auto);
  const bool silent = Audio::IsSilent();
  EXPECT_EQ(Audio::BackendName(), silent ? "silent" : "OpenAL");
  source.SetClip(Clip(0.3f));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip(0.2f));
  world.Simulate(0.25f);
  EXPECT_EQ(source.oneShotCount(), 0);
  EXPECT_NEAR(source.time(), 0.25f, 0.011f);
  Audio::Close();
  EXPECT_TRUE(Audio::IsSilent());
  world.Simulate(0.1f);
  // 0.25 s plus 0.1 s is 0.35 s, which wraps in the 0.3 s loop to 0.05 s.
  EXPECT_NEAR(source.time(), 0.05f, 0.011f) << "playback carries on across the switch";
}

}  // namespace
}  // namespace platform
