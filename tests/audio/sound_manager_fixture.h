#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/audio_clip.h"
#include "audio/null_audio_backend.h"
#include "audio/sound_manager.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"

// A fresh engine with an in-memory preference store and a SoundManager on a recording output,
// with small silent clips: effects "shot" (0.1 s), "boom" (0.25 s); music "theme" (10 s),
// "battle" (8 s), "jingle" (1 s).
class SoundManagerTest : public ::testing::Test {
 protected:
  static constexpr float DT = 0.01f;

  SoundManagerTest() {
    eng.SetPrefs(engine::PrefsStore::InMemory());
    SoundManager::RegisterTemplate(eng.GetResources());
  }

  static std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    synth::PcmBuffer pcm;
    pcm.samples.assign(static_cast<std::size_t>(seconds * pcm.sampleRate), 0.0f);
    return AudioClip::FromPcm(name, std::move(pcm));
  }

  // The manager with its tables filled, not yet initialised.
  SoundManager& Prepare() {
    SoundManager& sm = *SoundManager::Instance();
    auto backend = std::make_unique<RecordingAudioBackend>();
    out = backend.get();
    sm.SetAudioBackend(std::move(backend));
    sm.effectSoundData.soundInfos = {{"shot", Clip("shot", 0.1)}, {"boom", Clip("boom", 0.25)}};
    sm.musicData.soundInfos = {
        {"theme", Clip("theme", 10)}, {"battle", Clip("battle", 8)}, {"jingle", Clip("jingle", 1)}};
    return sm;
  }

  SoundManager& Manager(bool soundOn = true, bool musicOn = true) {
    SoundManager& sm = Prepare();
    sm.Initialize(soundOn, musicOn);
    return sm;
  }

  void StepFor(double seconds) {
    const int frames = static_cast<int>(seconds / DT + 0.5);
    for (int i = 0; i < frames; ++i) eng.Step(DT);
  }

  bool Warned(std::string_view text) { return eng.GetLog().Contains(engine::LogLevel::Warning, text); }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  RecordingAudioBackend* out = nullptr;
};
