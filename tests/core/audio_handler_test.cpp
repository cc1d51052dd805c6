// The sound player: stored switches, the three sources, repeated playback,
// its survival across scene loads and what a reload puts back.
#include <gtest/gtest.h>

#include <optional>

#include "core/audio_handler.h"
#include "core/persistent_keys.h"
#include "platform/assets/template.h"
#include "platform/audio/clip_registry.h"
#include "platform/tween/tween.h"
#include "tests/core/game_world.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

/// A headless world with a fresh store holding `music` and `sounds` (absent
/// when empty), and the handler made from its template.
class SoundWorld {
 public:
  SoundWorld(std::optional<int> music = {}, std::optional<int> sounds = {}) {
    Prefs::Open(dir.path());
    if (music) Prefs::SetInt(PersistentKeys::kMusic, *music);
    if (sounds) Prefs::SetInt(PersistentKeys::kSounds, *sounds);
    RegisterGameComponents();
    AudioHandler::ResetClassValues();
    auto handler = Resources::Load<Template>("Game/AudioHandler");
    if (handler) Instantiate(*handler);
  }
  ~SoundWorld() { AudioHandler::ResetClassValues(); }

  AudioHandler& audio() { return *AudioHandler::instance; }
  /// A silent clip of `seconds`, added to the effects table under `key`: its
  /// one-shots outlast the test, so their count is the number of plays.
  void AddLongClip(const std::string& key, float seconds = 30.0f) {
    auto clip = std::make_shared<AudioClip>(key, std::vector<float>(static_cast<std::size_t>(seconds * 100), 0.0f), 100);
    audio().clips.push_back({key, AssetRef<AudioClip>("", clip)});
  }

  TempDataDir dir;
  platform::testing::World world;
};

TEST(AudioHandler, StoredSwitchesDecideWhatPlays) {
  struct Case {
    const char* name;
    std::optional<int> music, sounds;
    bool musicOn, soundsOn;
  };
  const Case cases[] = {
      {"fresh install", {}, {}, true, true},
      {"both on", 1, 1, true, true},
      {"sounds off", 1, 0, true, false},
      {"music off", 0, 1, false, true},
      {"music anything but 1", 2, 1, false, true},
      {"both off", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SoundWorld sound(c.music, c.sounds);
    AudioHandler& audio = sound.audio();
    EXPECT_EQ(audio.musicOn(), c.musicOn) << c.name;
    EXPECT_EQ(AudioHandler::soundsOn, c.soundsOn) << c.name;
    EXPECT_EQ(audio.musicSource->isPlaying(), c.musicOn) << c.name;  // music is independent of sounds

    audio.PlayClip("hit_glass");
    audio.PlayClip("explosion", 0.5f, 1.2f);
    audio.PlayClipLoop("fire_start");
    audio.PlayRapid("giftJump", 0.917f);
    EXPECT_EQ(audio.soundSource->oneShotCount(), c.soundsOn ? 3 : 0) << c.name;
    sound.world.Simulate(2.0f);
    EXPECT_EQ(audio.soundLoopSource->isPlaying(), c.soundsOn) << c.name;
    EXPECT_EQ(static_cast<bool>(audio.rapidVar), c.soundsOn) << c.name;
    if (!c.soundsOn) {
      EXPECT_EQ(audio.soundSource->oneShotCount(), 0) << c.name;
    }
  }
}

TEST(AudioHandler, EachKindOfClipGoesToItsSource) {
  SoundWorld sound;
  AudioHandler& audio = sound.audio();

  audio.PlayClip("no_such_key");
  audio.PlayClipLoop("no_such_key");
  audio.LoadMusic("no_such_key");
  EXPECT_EQ(audio.soundSource->oneShotCount(), 0);
  EXPECT_FALSE(audio.soundLoopSource->isPlaying());

  // One-shots overlap; a pitch given with a clip stays for later ones.
  audio.PlayClip("hit_glass");
  audio.PlayClip("hit_enemy_3", 0.4f, 1.3f);
  audio.PlayClip("hit_platform");
  EXPECT_EQ(audio.soundSource->oneShotCount(), 3);
  EXPECT_FLOAT_EQ(audio.soundSource->pitch(), 1.3f);

  // A loop replaces the one before it.
  audio.PlayClipLoop("fire_start");
  audio.PlayClipLoop("fan_start");
  EXPECT_EQ(audio.soundLoopSource->clip(), audio.FindClip("fan_start"));
  EXPECT_TRUE(audio.soundLoopSource->isPlaying());

  audio.LoadMusic("main");
  EXPECT_EQ(audio.musicSource->clip(), ClipRegistry::Music("main"));
  EXPECT_TRUE(audio.musicSource->isPlaying());
  sound.world.Simulate(9.0f);  // longer than the music: it loops
  EXPECT_TRUE(audio.musicSource->isPlaying());
}

TEST(AudioHandler, SwitchesStartAndStopTheMusicAndAreSaved) {
  SoundWorld sound;
  AudioHandler& audio = sound.audio();
  audio.SetMusicOn(false);
  EXPECT_FALSE(audio.musicSource->isPlaying());
  audio.LoadMusic("main");  // music off: not started
  EXPECT_FALSE(audio.musicSource->isPlaying());
  AudioHandler::soundsOn = false;
  audio.SaveAudioSettings();
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kMusic, -1), 0);
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kSounds, -1), 0);

  audio.SetMusicOn(true);
  EXPECT_TRUE(audio.musicSource->isPlaying());
  audio.SaveAudioSettings();
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kMusic, -1), 1);
}

TEST(AudioHandler, RepeatedPlaybackRunsOneAtATimeUntilStopped) {
  SoundWorld sound;
  AudioHandler& audio = sound.audio();
  sound.AddLongClip("slow");
  sound.AddLongClip("fast");
  auto plays = [&] { return audio.soundSource->oneShotCount(); };

  audio.PlayRapid("slow", 0.5f);
  EXPECT_EQ(plays(), 1);  // at once
  sound.world.Simulate(1.1f);
  EXPECT_EQ(plays(), 3);  // 0, 0.5, 1.0 s

  // The second replaces the first: from now on only one clip every 0.25 s.
  audio.PlayRapid("fast", 0.25f);
  EXPECT_EQ(plays(), 4);
  sound.world.Simulate(1.1f);
  EXPECT_EQ(plays(), 8);

  audio.PlayRapid("no_such_key", 0.1f);  // a missing key leaves the running one alone
  sound.world.Simulate(0.5f);
  EXPECT_EQ(plays(), 10);

  audio.StopRapidPlay();
  EXPECT_FALSE(audio.rapidVar);
  sound.world.Simulate(1.0f);
  EXPECT_EQ(plays(), 10);
  audio.StopRapidPlay();  // nothing running: harmless
}

TEST(AudioHandler, ClipTableHoldsEveryKeyTheGamePlays) {
  SoundWorld sound;
  const char* keys[] = {
      "knife_throw_1", "knife_throw_2", "hit_platform", "hit_enemy_1", "hit_enemy_2", "hit_enemy_3",
      "hit_enemy_4", "hit_enemy_5", "dynamite_shoot", "freeze_shoot", "lightning_shoot", "thanos_shoot",
      "dynamite_death", "thanos_death", "freeze_froze", "freeze_death", "lightning_death", "hostage_save",
      "click_button", "fire_start", "fan_start", "spike_end", "hit_ball", "hit_glass", "explosion",
      "UI_Boosters_show", "UI_Boosters_win", "UI_shop_select_slot", "UI_shop_category", "UI_skin_progress",
      "giftJump", "giftOpen", "UI_Exposed_gift_open", "UI_exposed_gift_get", "UI_count_money",
      "drone_launch", "drone_hit", "drone_destroy", "hit_box1", "hit_box2",
  };
  for (const char* key : keys) {
    auto clip = sound.audio().FindClip(key);
    ASSERT_TRUE(clip) << key;
    EXPECT_GT(clip->length(), 0.05f) << key;
    EXPECT_GT(clip->Rms(), 0.01f) << key;  // audible
  }
  EXPECT_EQ(sound.audio().clips.size(), std::size(keys));
}

TEST(AudioHandler, GameSceneReloadKeepsTheFirstHandlerAndPutsBackWhatKilledTweensLeft) {
  TempDataDir dir;
  GameWorld game(dir.path());
  ASSERT_TRUE(AudioHandler::instance);
  AudioHandler& audio = *AudioHandler::instance;
  const ObjectId first = audio.Id();
  AudioMixer& mixer = *audio.masterMixer();

  // What the trap buttons do: the pitch dipped, a fire loop fading out, and
  // the gift jump repeating; the reload kills their tweens half way.
  auto pitch = [&] {
    float p = -1.0f;
    mixer.GetFloat("masterPitch", p);
    return p;
  };
  Tweens::To(pitch, [&](float p) { mixer.SetFloat("masterPitch", p); }, 0.6f, 0.15f);
  Tweens::To(pitch, [&](float p) { mixer.SetFloat("masterPitch", p); }, 1.0f, 0.2f).SetDelay(1.0f);
  audio.PlayClipLoop("fire_start");
  Tweens::To([&] { return audio.soundLoopSource->volume(); }, [&](float v) { audio.soundLoopSource->SetVolume(v); },
             0.0f, 1.0f);
  audio.PlayRapid("giftJump", 0.917f);
  game.world.Simulate(0.5f);
  ASSERT_FLOAT_EQ(pitch(), 0.6f);
  ASSERT_LT(audio.soundLoopSource->volume(), 0.9f);

  game.user().Restart();
  game.world.Frame();
  ASSERT_EQ(SceneManager::LoadCount(), 2);

  EXPECT_EQ(AudioHandler::instance.Get(), &audio);
  EXPECT_FLOAT_EQ(pitch(), 1.0f);
  EXPECT_FALSE(audio.soundLoopSource->isPlaying());
  EXPECT_FLOAT_EQ(audio.soundLoopSource->volume(), 1.0f);
  EXPECT_FALSE(audio.rapidVar);
  EXPECT_TRUE(audio.musicSource->isPlaying());  // the music carries on

  // The reloaded scene's own handler stays passive.
  const auto handlers = SceneManager::FindAll<AudioHandler>();
  ASSERT_EQ(handlers.size(), 2u);
  EXPECT_EQ(handlers[0]->Id(), first);
  EXPECT_EQ(&handlers[0]->sceneObject().scene(), &SceneManager::PersistentScene());
  EXPECT_EQ(&handlers[1]->sceneObject().scene(), &SceneManager::ActiveScene());
  EXPECT_FALSE(handlers[1]->musicSource->isPlaying());
  game.Quit();
}

}  // namespace
