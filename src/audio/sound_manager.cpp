/*
 * Turns requests for a clip, by name or by pointer, into calls on two channels that share one
 * backend. Names are looked up in the two sound tables, which LoadSoundTables fills and Initialize
 * indexes, so they are called in that order before a name is played. An effect reaches its channel
 * at once or from a routine that waits first. A background track goes through StartMusicChange, a
 * routine that waits for the samples, and then two chained fades. Fades are keyed by the music
 * channel and routines belong to the component, which is how StopMusic can end them all.
 */
#include "audio/sound_manager.h"

#include <algorithm>
#include <utility>

#include "audio/audio_clip.h"
#include "audio/null_audio_backend.h"
#include "audio/sound_library.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/tween/tween_manager.h"
#include "profiles/player_prefs_extension.h"

void SoundManager::RegisterTemplate(engine::Resources& resources) {
  // The name comes from the attribute and not from a second literal, so the template and the
  // singleton cannot drift apart.
  resources.Register(std::string(SINGLETON_ATTRIBUTE.Name()),
                     [](engine::GameObject& go) { go.AddComponent<SoundManager>(); });
}

// Starting with the null backend keeps backend_ valid from the first call, so its uses need no
// null check. SetAudioBackend keeps this up by ignoring a null argument.
SoundManager::SoundManager()
    : backend_(std::make_unique<NullAudioBackend>()),
      soundSource(AudioChannel::Effects, backend_.get()),
      musicSource(AudioChannel::Music, backend_.get()) {
  // Nothing plays before Initialize has read the switches.
  soundSource.SetEnabled(false);
  musicSource.SetEnabled(false);
}

// The fades are guarded by this object: once it is gone they stop without touching it.
SoundManager::~SoundManager() = default;

void SoundManager::SetAudioBackend(std::unique_ptr<IAudioBackend> backend) {
  if (!backend) return;
  // The assignment below destroys the old backend, so it is stopped first. Both channels were
  // given its raw pointer and must be handed the new one before they are used again.
  backend_->StopEffects();
  backend_->StopMusic();
  backend_ = std::move(backend);
  soundSource.SetBackend(backend_.get());
  musicSource.SetBackend(backend_.get());
}

bool SoundManager::LoadSoundTables(const std::filesystem::path& soundsDir) {
  // The leading :: selects the free function; a plain name would find this one-argument member and
  // not compile.
  return ::LoadSoundTables(soundsDir, effectSoundData, musicData);
}

void SoundManager::Initialize(bool configSoundOn, bool configMusicOn) {
  // The fields are set directly and not through the setters, so a configured default is not
  // written to the store as if the player had chosen it. A stored 0 wins over a configured true.
  isSoundOn = PlayerPrefsExtension::GetFlag(SOUND_KEY, configSoundOn);
  isMusicOn = PlayerPrefsExtension::GetFlag(MUSIC_KEY, configMusicOn);
  isVibrationOn = PlayerPrefsExtension::GetFlag(VIBRATION_KEY, true);
  soundSource.SetEnabled(isSoundOn);
  musicSource.SetEnabled(isMusicOn);
  musicData.Init();
  effectSoundData.Init();
}

// --- switches ----------------------------------------------------------------------------------

void SoundManager::SetIsSoundOn(bool value) {
  // Records the choice but leaves the channel as it is; SetSoundOn does both. After this call
  // alone the channel can still be enabled, which is where the extra isSoundOn tests of the named
  // PlayOneShot and PlayManyShot matter.
  isSoundOn = value;
  PlayerPrefsExtension::SetFlag(SOUND_KEY, value);
}

void SoundManager::SetIsMusicOn(bool value) {
  isMusicOn = value;
  PlayerPrefsExtension::SetFlag(MUSIC_KEY, value);
}

void SoundManager::SetIsVibrationOn(bool value) {
  isVibrationOn = value;
  PlayerPrefsExtension::SetFlag(VIBRATION_KEY, value);
}

void SoundManager::SetSoundOn(bool isOn) {
  SetIsSoundOn(isOn);
  soundSource.SetEnabled(isOn);
}

void SoundManager::SetMusicOn(bool isOn) {
  SetIsMusicOn(isOn);
  if (!isOn) {
    // Stopped while the channel is still enabled, so the fades and waits are cancelled too.
    StopMusic();
    musicSource.SetEnabled(false);
    return;
  }
  // Enabled first, because ChangeBackgroundMusic on a disabled channel would only store the name
  // as pending again. The Play below acts on the clip the channel already holds; the pending one
  // replaces it after the fade down.
  musicSource.SetEnabled(true);
  if (!pendingBackgroundMusic.empty()) ChangeBackgroundMusic(pendingBackgroundMusic, 1, false);
  musicSource.Play();
}

void SoundManager::SetVibrationOn(bool isOn) { SetIsVibrationOn(isOn); }

void SoundManager::Vibrate() {
  if (isVibrationOn) backend_->Vibrate(VIBRATION_MILLISECONDS);
}

// --- effects -----------------------------------------------------------------------------------

void SoundManager::PlayEffectClip(AudioClip& clip, float volumeScale) {
  // This also raises the volume again after IeSoundEffect has lowered it. If that fade is still
  // running, it goes on downwards from the new value.
  soundSource.SetVolume(volumeScale);
  soundSource.PlayOneShot(clip, volumeScale);
}

void SoundManager::PlayOneShot(const std::string& soundType, float volumeScale) {
  if (!soundSource.Enabled() || !isSoundOn) return;
  if (auto clip = effectSoundData.GetSound(soundType)) PlayEffectClip(*clip, volumeScale);
}

void SoundManager::PlayOneShot(const std::vector<std::string>& soundTypes) { PlayOneShot(1.0f, soundTypes); }

void SoundManager::PlayOneShot(float volumeScale, const std::vector<std::string>& soundTypes) {
  if (!soundSource.Enabled() || soundTypes.empty()) return;
  // The result is used as an index without a bounds check, so Range must leave out its upper end:
  // three names allow 0, 1 or 2.
  const int index = GetEngine().GetRandom().Range(0, static_cast<int>(soundTypes.size()));
  if (auto clip = effectSoundData.GetSound(soundTypes[static_cast<std::size_t>(index)])) {
    PlayEffectClip(*clip, volumeScale);
  }
}

void SoundManager::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!soundSource.Enabled() || !clip) return;
  // Unlike a named effect, this leaves the channel volume as the last effect or fade set it.
  soundSource.PlayOneShot(*clip, volumeScale);
}

void SoundManager::PlayManyShot(const std::string& soundType, int playCount, float volumeScale) {
  if (!soundSource.Enabled() || !isSoundOn) return;
  auto clip = effectSoundData.GetSound(soundType);
  if (!clip || playCount <= 0) return;
  StartRoutine(PlayManyShotRoutine(std::move(clip), playCount, volumeScale));
}

engine::Routine SoundManager::PlayManyShotRoutine(std::shared_ptr<AudioClip> clip, int playCount, float volumeScale) {
  // The routine owns the clip through its by-value parameter while it waits. A clip of 0.5 s with
  // a count of 3 starts at about 0, 0.5 and 1 s, and StopMusic cancels the plays still to come.
  for (int i = 0; i < playCount; ++i) {
    PlayEffectClip(*clip, volumeScale);
    co_await engine::WaitSeconds{static_cast<float>(clip->Length())};
  }
}

void SoundManager::PlayOneShotEffect(const std::string& soundType, float volumeScale) {
  if (!soundSource.Enabled()) return;
  if (std::find(soundUsePool.begin(), soundUsePool.end(), soundType) != soundUsePool.end()) return;
  if (auto clip = effectSoundData.GetSound(soundType)) PlayEffectClip(*clip, volumeScale);
}

void SoundManager::StopSound() { soundSource.Stop(); }

engine::RoutineHandle SoundManager::IPlaySound(SoundInfor soundInfor) {
  return StartRoutine(PlaySoundRoutine(std::move(soundInfor)));
}

engine::Routine SoundManager::PlaySoundRoutine(SoundInfor soundInfor) {
  co_await engine::WaitSeconds{soundInfor.timedelay};
  // The channel and the clip are tested here, after the delay, so an effect plays nothing if the
  // channel was disabled meanwhile or the clip is null.
  PlayOneShot(soundInfor.audioClip, 1.0f);
}

engine::RoutineHandle SoundManager::IeSoundEffect() { return StartRoutine(SoundEffectFadeRoutine()); }

engine::Routine SoundManager::SoundEffectFadeRoutine() {
  co_await engine::WaitSeconds{EFFECT_FADE_DELAY};
  while (soundSource.Volume() > 0) {
    // Scaled by frame time, so the speed does not depend on the frame rate. At 0.02 s a frame each
    // step takes off 0.007, and a volume of 1 needs about 2.9 s to reach 0.
    soundSource.SetVolume(soundSource.Volume() - EFFECT_FADE_PER_SECOND * GetEngine().GetTime().DeltaTime());
    co_await engine::NextFrame{};
  }
}

// --- music -------------------------------------------------------------------------------------

void SoundManager::ChangeBackgroundMusic(const std::string& soundType, float volume, bool) {
  if (!musicSource.Enabled()) {
    // Only the latest name is kept, and it is not looked up until music is on.
    pendingBackgroundMusic = soundType;
    return;
  }
  auto clip = musicData.GetSound(soundType);
  if (!clip) return;
  // Cleared only after the lookup: SetMusicOn passes this very string as `soundType`. An unknown
  // name returns above and stays pending.
  pendingBackgroundMusic.clear();
  StartMusicChange(std::move(clip), volume);
}

void SoundManager::ChangeBackgroundMusic(const std::shared_ptr<AudioClip>& clip, float volume, bool) {
  // A clip given by pointer is dropped while music is off, since the pending track is held as a
  // name.
  if (!musicSource.Enabled() || !clip) return;
  StartMusicChange(clip, volume);
}

void SoundManager::StartMusicChange(std::shared_ptr<AudioClip> clip, float volume) {
  // Music is not preloaded, so the first request has to start the load or the wait in
  // ChangeMusicWhenLoaded would have nothing to wait for. A failed load is tried again here.
  if (clip->LoadState() == AudioDataLoadState::Unloaded || clip->LoadState() == AudioDataLoadState::Failed) {
    clip->LoadAudioData();
  }
  // A track still loading must not replace one asked for after it.
  if (musicChange_) StopRoutine(musicChange_);
  musicChange_ = StartRoutine(ChangeMusicWhenLoaded(std::move(clip), volume));
}

engine::Routine SoundManager::ChangeMusicWhenLoaded(std::shared_ptr<AudioClip> clip, float volume) {
  // A plain pointer: the frame keeps `clip` alive, and GCC 12 mishandles owning captures in a
  // co_await temporary.
  const AudioClip* waiting = clip.get();
  co_await engine::WaitUntil{[waiting] { return waiting->IsLoaded(); }};
  musicSource.SetLoop(true);
  // The swap runs when the fade down completes, so the old track is not cut at full volume. The
  // lambda holds its own `clip` because this routine ends as soon as the fade has started. From
  // volume 1 to an asked 0.5, the path is 1 to 0.1, swap, 0.1 to 0.5, in 0.6 s altogether.
  FadeMusic(MUSIC_FADE_DOWN_VOLUME, [this, clip, volume] {
    musicSource.SetClip(clip);
    musicSource.Play();
    FadeMusic(volume, nullptr);
  });
}

void SoundManager::FadeMusic(float volume, std::function<void()> onComplete) {
  // One fade at a time: two running together would both write the channel volume each frame.
  KillMusicFades();
  engine::TweenTarget target{.key = &musicSource, .guard = engine::Handle<engine::Object>(this)};
  auto tween = engine::TweenManager::Instance()
                   .To([this] { return musicSource.Volume(); }, [this](const float& v) { musicSource.SetVolume(v); },
                       volume, MUSIC_FADE_TIME, target)
                   .SetEase(engine::Ease::Linear)
                   .SetUpdate(true);
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

void SoundManager::KillMusicFades() { engine::TweenManager::Instance().Kill(&musicSource); }

void SoundManager::PlayMusic(const std::string& soundType, std::function<void()> finishedAction) {
  if (!musicSource.Enabled()) return;
  if (auto clip = musicData.GetSound(soundType)) PlayMusic(clip, std::move(finishedAction));
}

void SoundManager::PlayMusic(const std::shared_ptr<AudioClip>& clip, std::function<void()> finishedAction) {
  if (!musicSource.Enabled() || !clip) return;
  // Read before SetClip replaces it, so that PlayMusicRoutine can bring it back.
  std::shared_ptr<AudioClip> previous = musicSource.Clip();
  musicSource.SetClip(clip);
  // A looping clip would not come to an end, and PlayMusicRoutine waits for exactly that.
  // ChangeMusicWhenLoaded turns looping on again for the next background track.
  musicSource.SetLoop(false);
  musicSource.Play();
  StartRoutine(PlayMusicRoutine(std::move(previous), std::move(finishedAction)));
}

engine::Routine SoundManager::PlayMusicRoutine(std::shared_ptr<AudioClip> previous,
                                               std::function<void()> finishedAction) {
  co_await engine::WaitUntil{[this] { return !musicSource.IsPlaying(); }};
  if (finishedAction) {
    finishedAction();
  } else {
    // With no previous clip the pointer is null and the call returns, leaving the channel silent.
    ChangeBackgroundMusic(previous, RESUME_MUSIC_VOLUME, false);
  }
}

void SoundManager::StopMusic() {
  if (!musicSource.Enabled()) return;
  KillMusicFades();
  musicSource.Stop();
  // This reaches effects too: repeated plays, delayed sounds and the effect fade are routines of
  // the same component. A cancelled PlayMusicRoutine does not run its finishedAction.
  StopAllRoutines();
  musicChange_ = {};
}

// Unscaled time keeps the backend moving while the game's own time is frozen.
void SoundManager::Update() { backend_->Update(GetEngine().GetTime().UnscaledDeltaTime()); }
