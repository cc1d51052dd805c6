// AudioHandler: the game's one sound player.
//
// Every effect is asked for by a short clip key ("hit_glass"); the handler
// looks the key up in its clip table and plays it on one of three sources:
// one-shots on soundSource (they overlap), one looping effect on
// soundLoopSource, the background music on musicSource. It also holds the
// settings screen's two switches, stored as "music" and "sounds" (1 = on).
// The first handler created becomes AudioHandler::instance and moves to the
// objects kept across scene loads; a handler created later (a reloaded scene
// that holds one) stays passive. Its template is Game/AudioHandler.
// A scene reload kills tweens without completing them, so whatever they were
// bending (the master pitch, the loop's volume) and any loop or repeated
// playback carry into the new scene: ResetPlayback, called when the game
// scene is built, puts them back.
// Missing keys, switched-off sounds and missing sources are ignored quietly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class AudioHandler : public platform::Component {
 public:
  /// One row of a clip table: the key the game plays it by, and the clip.
  struct Clip {
    std::string key;
    platform::AssetRef<platform::AudioClip> clip;
    void Reflect(platform::FieldVisitor& v);
  };

  /// The live handler; empty before the first one is created (callers check).
  static inline platform::Ref<AudioHandler> instance;
  /// Effects allowed; false until the stored settings are loaded.
  static inline bool soundsOn = false;
  /// Music allowed; read and written through musicOn() / SetMusicOn().
  static inline bool _musicOn = false;

  // Tuning values (the template's).
  /// Master mixer; its exposed "masterPitch" is bent by the trap buttons.
  platform::AssetRef<platform::AudioMixer> master;
  platform::Ref<platform::AudioSource> musicSource;
  platform::Ref<platform::AudioSource> soundSource;
  platform::Ref<platform::AudioSource> soundLoopSource;
  std::vector<Clip> music;
  std::vector<Clip> clips;

  /// The running repeated playback, if any.
  platform::RoutineHandle rapidVar;

  std::string_view TypeName() const override { return "AudioHandler"; }
  void Reflect(platform::FieldVisitor& v) override;

  bool musicOn() const { return _musicOn; }
  /// Stores the switch, then starts the music source (on) or stops it (off).
  void SetMusicOn(bool on);

  /// Plays the clip once on the effects source, over earlier one-shots.
  void PlayClip(std::string_view clipKey);
  /// Sets the effects source's pitch (it stays for later one-shots), then
  /// plays the clip once at `volume`.
  void PlayClip(std::string_view clipKey, float volume, float pitch);
  /// Puts the clip on the loop source and starts it, replacing the last loop.
  void PlayClipLoop(std::string_view clipKey);
  /// Puts a music clip on the music source and starts it (music on only).
  void LoadMusic(std::string_view musicKey);
  /// Plays the clip every `delay` seconds of game time until StopRapidPlay or
  /// the next PlayRapid; one repeated playback at a time.
  void PlayRapid(std::string_view clipKey, float delay);
  void StopRapidPlay();

  void LoadAudioSettings();
  /// Writes both switches; they reach storage with the next flush.
  void SaveAudioSettings();

  /// Master pitch back to 1, the loop stopped at full volume, the repeated
  /// playback stopped: what the tweens a scene reload killed would have left.
  void ResetPlayback();

  /// The mixer behind `master`, or null.
  platform::AudioMixer* masterMixer() const;
  /// The effect clip for a key, or null.
  std::shared_ptr<platform::AudioClip> FindClip(std::string_view clipKey) const;

  /// Forgets the class-wide switches, as a new process starts (tests).
  static void ResetClassValues();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  platform::Routine Rapid(std::shared_ptr<platform::AudioClip> clip, float delay);
};
