#pragma once
// Where a duel stands. The controller keeps exactly one phase and derives its public flags from it
// (GameManageScript::SetPhase), so they cannot disagree:
//
//   phase      IsStartGame  IsCanShoot  IsShooting  IsDuelLost   what happens
//   Closed     false        false       false       false        behind the main view (built or frozen)
//   Entering   false        false       false       false        the 1 s glide into play
//   Aiming     true         true        false       false        the player may draw and shoot
//   Flying     true         false       true        false        the hero's arrow is not yet judged
//   MovingOn   true         false       false       false        a hit; the world scrolls to the next enemy
//   LevelWon   false        false       false       false        the boss fell; the next level is built
//   Lost       false        false       false       true         a miss after a hit; the enemy answers
//
// The press of an aim (IsMouseDown, IsMouseDrag) is the aim gesture's own state, held only while
// Aiming.
namespace canopy {

enum class DuelPhase { Closed, Entering, Aiming, Flying, MovingOn, LevelWon, Lost };

// The phase's name, for logs and test messages.
constexpr const char* NameOf(DuelPhase phase) {
    switch (phase) {
        case DuelPhase::Closed:
            return "closed";
        case DuelPhase::Entering:
            return "entering";
        case DuelPhase::Aiming:
            return "aiming";
        case DuelPhase::Flying:
            return "flying";
        case DuelPhase::MovingOn:
            return "moving on";
        case DuelPhase::LevelWon:
            return "level won";
        case DuelPhase::Lost:
            return "lost";
    }
    return "?";
}

}  // namespace canopy
