#pragma once
// The animation parameter names the battle's units share, hashed once.
namespace AnimatorParameters {

extern const int Idle;
extern const int AttackSpeed;
extern const int Die;
extern const int Move;
extern const int Attack;
extern const int Win;
extern const int Lose;
extern const int WinType;
extern const int DieType;
extern const int RunType;
extern const int Shoot;

}  // namespace AnimatorParameters
