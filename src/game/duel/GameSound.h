#pragma once
// The game's own sound effects and music, by their file names under "sound/" (made by the sound
// generator in tools/soundgen). The framework's button click and level-won names are reused.
#include <string>

#include "audio/SoundConfig.h"

namespace canopy {

class GameSound {
public:
    static constexpr const char* Click = SoundConfig::Click;
    static constexpr const char* LevelWon = SoundConfig::win;
    static constexpr const char* BowDraw = "bowdraw";
    static constexpr const char* BowRelease = "bowrelease";
    static constexpr const char* BodyHit = "hitbody";
    static constexpr const char* BossArrive = "bossarrive";
    static constexpr const char* BossHit = "bosshit";
    static constexpr const char* HeroHit = "herohit";
    static constexpr const char* DrawCancel = "drawcancel";
    static constexpr const char* FreeMiss = "missfree";
    static constexpr const char* FatalMiss = "missfatal";
    static constexpr const char* EnemyDraw = "enemydraw";
    static constexpr const char* EnemyRelease = "enemyrelease";
    static constexpr const char* LevelStart = "levelstart";
    static constexpr const char* LevelCleared = "cleared";
    static constexpr const char* GameOver = "gameover";
    static constexpr const char* NewBest = "newbest";
    static constexpr const char* Pause = "pause";
    static constexpr const char* Resume = "resume";
    static constexpr const char* MainMusic = "music_main";
    static constexpr const char* DuelMusic = "music_duel";

    // Head hits ring higher with each head shot of a run, up to the fifth.
    static constexpr int kHeadHitSteps = 5;
    [[nodiscard]] static std::string HeadHit(int run) {
        const int step = run < 1 ? 1 : (run > kHeadHitSteps ? kHeadHitSteps : run);
        return "hithead" + std::to_string(step);
    }
};

}  // namespace canopy
