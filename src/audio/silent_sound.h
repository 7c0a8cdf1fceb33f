#pragma once
// Sets nothing up, so nothing plays: the stand-in until the application gives the game's own step.
#include "audio/i_sound_service.h"

class SilentSound final : public ISoundService {
 public:
  void Init() override {}
};
