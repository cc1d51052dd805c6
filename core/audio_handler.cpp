/*
 * Looks up effects and music by key in two separate tables and plays them through three sources,
 * with two class-wide switches deciding whether a request may start. A play request checks its
 * switch and finds its clip before it touches any source, so a refused one leaves the current
 * sound and pitch as they were. Creation claims the instance first and loads the switches last,
 * and that loading can already start the music source.
 */
#include "core/audio_handler.h"

#include "core/persistent_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

std::shared_ptr<AudioClip> FindIn(const std::vector<AudioHandler::Clip>& table, std::string_view key) {
  // The first row with the key wins, so a later row with the same key is never found.
  for (const AudioHandler::Clip& row : table)
    if (row.key == key) return std::const_pointer_cast<AudioClip>(row.clip.shared());
  return nullptr;
}

}  // namespace

void AudioHandler::Clip::Reflect(FieldVisitor& v) {
  Field(v, "key", key);
  Field(v, "clip", clip);
}

void AudioHandler::Reflect(FieldVisitor& v) {
  Field(v, "master", master);
  Field(v, "musicSource", musicSource);
  Field(v, "soundSource", soundSource);
  Field(v, "soundLoopSource", soundLoopSource);
  Field(v, "music", music);
  Field(v, "clips", clips);
}

void AudioHandler::OnCreate() {
  if (instance) return;  // a later copy stays passive
  instance = this;
  SceneManager::KeepAcrossLoads(sceneObject());
  LoadAudioSettings();
}

void AudioHandler::OnDestroy() {
  // A passive copy that is destroyed must not clear the reference to the live handler.
  if (instance == this) instance.Reset();
}

void AudioHandler::ResetClassValues() {
  soundsOn = false;
  _musicOn = false;
}

void AudioHandler::SetMusicOn(bool on) {
  // The switch is set before the source is checked, so the choice holds even when there is no
  // source to start or stop.
  _musicOn = on;
  AudioSource* source = musicSource.Get();
  if (!source) return;
  if (on && !source->isPlaying()) source->Play();
  if (!on && source->isPlaying()) source->Stop();
}

std::shared_ptr<AudioClip> AudioHandler::FindClip(std::string_view clipKey) const { return FindIn(clips, clipKey); }

void AudioHandler::PlayClip(std::string_view clipKey) {
  if (!soundsOn || !soundSource) return;
  if (auto clip = FindClip(clipKey)) soundSource->PlayOneShot(std::move(clip));
}

void AudioHandler::PlayClip(std::string_view clipKey, float volume, float pitch) {
  if (!soundsOn || !soundSource) return;
  auto clip = FindClip(clipKey);
  if (!clip) return;
  soundSource->SetPitch(pitch);
  soundSource->PlayOneShot(std::move(clip), volume);
}

void AudioHandler::PlayClipLoop(std::string_view clipKey) {
  if (!soundsOn || !soundLoopSource) return;
  auto clip = FindClip(clipKey);
  if (!clip) return;
  soundLoopSource->SetClip(std::move(clip));
  soundLoopSource->Play();
}

void AudioHandler::LoadMusic(std::string_view musicKey) {
  if (!_musicOn || !musicSource) return;
  auto clip = FindIn(music, musicKey);
  if (!clip) return;
  musicSource->SetClip(std::move(clip));
  musicSource->Play();
}

void AudioHandler::PlayRapid(std::string_view clipKey, float delay) {
  if (!soundsOn) return;
  auto clip = FindClip(clipKey);
  if (!clip) return;
  // The old repetition ends only after the new clip is found, so an unknown key leaves it running.
  StopRapidPlay();
  rapidVar = StartRoutine(*this, Rapid(std::move(clip), delay));
}

void AudioHandler::StopRapidPlay() {
  StopRoutine(rapidVar);
  rapidVar = {};
}

Routine AudioHandler::Rapid(std::shared_ptr<AudioClip> clip, float delay) {
  while (true) {
    // The first shot comes before the first wait. The clip is passed on without a move because
    // every later round needs it again.
    if (soundSource) soundSource->PlayOneShot(clip);
    co_await Wait(delay);
  }
}

void AudioHandler::LoadAudioSettings() {
  using namespace PersistentKeys;
  // Only a 1 acts here; any other value leaves the switch as it stands. Music goes through
  // SetMusicOn so that its source starts too.
  if (Prefs::GetInt(kMusic, kSwitchDefault) == 1) SetMusicOn(true);
  if (Prefs::GetInt(kSounds, kSwitchDefault) == 1) soundsOn = true;
}

void AudioHandler::SaveAudioSettings() {
  using namespace PersistentKeys;
  Prefs::SetInt(kMusic, _musicOn ? 1 : 0);
  Prefs::SetInt(kSounds, soundsOn ? 1 : 0);
}

AudioMixer* AudioHandler::masterMixer() const {
  // The mixer is made as a mutable object by the clip registry.
  return const_cast<AudioMixer*>(master.get());
}

void AudioHandler::ResetPlayback() {
  if (AudioMixer* mixer = masterMixer()) mixer->SetFloat("masterPitch", 1.0f);
  if (AudioSource* loop = soundLoopSource.Get()) {
    loop->Stop();
    loop->SetVolume(1.0f);
  }
  StopRapidPlay();
}
