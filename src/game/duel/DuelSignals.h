#pragma once
// What the duel's controller tells whoever listens (sound, sight, the run's record, replays), as it
// happens, so nobody has to watch its flags. Each signal is raised once per moment, on the main
// thread, after the state it reports is complete (the points stored, the phase set); a listener may
// read the controller then, and may add or remove listeners. A copy of the controller starts with
// no listeners.
//
// One duel is the play of one level from its first aim to its end. It is bracketed by DuelStarted
// and DuelEnded, each with a digest of the duel's state at that moment; in between, the moments of
// play in the order they come. A duel put aside behind the main view before anything of it was spent
// (the back button) is not ended: it goes on when play resumes, without a second DuelStarted.
//
// A level won by one hit raises, in this order: PhaseChanged (flying -> moving on), PhaseChanged
// (moving on -> level won), ShotJudged, LevelWon, DuelEnded (won). A fatal miss: PhaseChanged
// (flying -> lost), ShotJudged (fatal), RunLost; then, as the enemy shoots back, AnswerLoosed and
// HeroStruck, and 2 s after the hero fell, DuelEnded (lost) as the settlement view is asked for.
#include "game/duel/DuelPhase.h"
#include "platform/core/Delegate.h"

namespace canopy {

// Where the hero's arrow was judged.
enum class ShotZone { Head, Body, Miss };

struct ShotJudgement {
    ShotZone zone = ShotZone::Miss;
    int points = 0;           // what the hit scored (0 for a miss)
    bool fatal = false;       // a miss after the level's first hit: the run is lost
    int headRun = 0;          // head shots in a row after this shot
    bool boss = false;        // the shot was at the boss
    bool bestRaised = false;  // the hit raised the stored best score
};

// How a duel ended: its level won, the run lost, or given up from the pause (the store keeps the
// points it earned and the level to play again).
enum class DuelEnd { Won, Lost, Abandoned };

// The state of a duel at its start or end.
struct DuelDigest {
    int level = 0;         // the level the duel is played at
    int score = 0;         // the run's score (at a loss: before it was set back)
    int kills = 0;         // hits on enemies in this level
    int bossDamage = 0;    // damage dealt to the boss
    int headRun = 0;       // head shots in a row
    bool boss = false;     // the level has reached its boss
    bool newBest = false;  // the run has raised the best score
};

struct DuelSignals {
    // Every change of phase, (from, to). The entry glide, the close view, a free miss and the scroll's
    // end all show here.
    MulticastDelegate<DuelPhase, DuelPhase> PhaseChanged;
    // Play begins on a freshly built duel: after the entry glide, or as the black cover lifts on the
    // next level. The digest has the level, the score carried in and the head-shot run.
    MulticastDelegate<const DuelDigest&> DuelStarted;
    // A press accepted as an aim: the hero draws.
    MulticastDelegate<> DrawStarted;
    // A draw dropped without a shot: a tap, a pull slid back, or a draw let go by a pause, a lost
    // focus, a resize or leaving play.
    MulticastDelegate<> DrawCancelled;
    // The hero's arrow left the bow; the head-shot run it was shot with.
    MulticastDelegate<int> ShotReleased;
    // The hero's arrow was judged: a hit (scored) or a miss (free, or fatal).
    MulticastDelegate<const ShotJudgement&> ShotJudged;
    // A new boss stands on the target branch (the level's monsters are all down).
    MulticastDelegate<> BossArrived;
    // The boss fell: the level given is won (the next is built behind the cover 5 s later).
    MulticastDelegate<int> LevelWon;
    // The run is lost (a fatal miss): its score and whether it set a new best. The enemy draws now.
    MulticastDelegate<int, bool> RunLost;
    // The enemy's answering arrow left its bow.
    MulticastDelegate<> AnswerLoosed;
    // The enemy's arrow struck the hero; he falls.
    MulticastDelegate<> HeroStruck;
    // The duel in play was given up and a new one is built in its place; raised before DuelEnded.
    MulticastDelegate<const DuelDigest&> DuelAbandoned;
    // The end of a duel: won (at the winning hit), lost (as the settlement view is asked for) or
    // abandoned; the digest is the duel's state at that moment.
    MulticastDelegate<const DuelDigest&, DuelEnd> DuelEnded;
};

}  // namespace canopy
