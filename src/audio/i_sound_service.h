#pragma once
// The sound start-up step as start-up calls it: after the game data is registered, Init hands the
// sound manager its output and its tables. Start-up calls it once; before it nothing plays.

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual void Init() = 0;
};
