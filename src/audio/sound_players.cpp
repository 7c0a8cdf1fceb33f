/*
 * Forwards authored play requests to the SoundManager singleton; MusicPlayer passes no follow-up,
 * so the previous track returns afterwards.
 */
#include "audio/music_player.h"
#include "audio/sound_fx_player.h"
#include "audio/sound_manager.h"

void SoundFxPlayer::PlayOneShot() { SoundManager::Instance()->PlayOneShot(soundType, volumeScale); }

void SoundFxPlayer::PlayManyShot(int count) { SoundManager::Instance()->PlayManyShot(soundType, count, volumeScale); }

void MusicPlayer::PlayMusic() { SoundManager::Instance()->PlayMusic(musicType, nullptr); }
