#pragma once
// An animation clip as the game logic sees it: a name, a length, whether it loops, and the events
// that fire at chosen moments of it (an attack's hit frame, a die's face). The poses themselves are
// the frontend's business; the logic only needs the timeline.
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
  float time = 0;    // seconds from the clip's start, within [0, length]
  std::string name;  // what receivers and listeners match on
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds; 0 is a single pose whose events fire once per play
  bool loop = false;
  std::vector<AnimationEvent> events;
};

}  // namespace engine
