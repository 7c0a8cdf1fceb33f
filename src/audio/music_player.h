#pragma once
// Lets an authored object play a named music clip once (the previous track then comes back).
#include <string>

#include "engine/component.h"

class MusicPlayer : public engine::Component {
 public:
  std::string musicType;
  float volumeScale = 1;
  bool isLoop = true;

  void PlayMusic();
};
