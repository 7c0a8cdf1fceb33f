#pragma once
// Lets an authored object (a button, an animation event) play a named effect without code.
#include <string>

#include "engine/component.h"

class SoundFxPlayer : public engine::Component {
 public:
  std::string soundType;
  float volumeScale = 1;

  void PlayOneShot();
  void PlayManyShot(int count);
};
