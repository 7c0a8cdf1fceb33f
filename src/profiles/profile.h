#pragma once
// A profile keeps one feature's player state in memory and moves it to and from the preference
// store as a whole: Load reads every key (absent keys give their defaults) and rebuilds derived
// state, Save writes every key. Neither flushes the store; the game manager does that after
// saving all profiles.

class IProfile {
 public:
  virtual ~IProfile() = default;
  virtual void Load() = 0;
  virtual void Save() = 0;
};
