#pragma once
// How the duel moves on between shots and levels, on the controller's scene objects:
//
//   MoveOn       after a hit: the hero's branch becomes the enemy's, the next enemy arrives, the
//                camera re-zooms, the world scrolls 0.5 s to centre the pair while the hero jumps
//                0.4 s (a boss already standing jumps along); both are put on their stand points
//                as the scroll ends
//   the banner   "LEVEL n CLEARED" after a won level, once the head-shot badge has gone
//   the cover    the black cover fades in over the last moments of the wait, hides the building of
//                the next level, and fades out on its own as play resumes
//   Celebrate    the level-won effect
#include <functional>

namespace canopy {

class GameManageScript;

class DuelChoreography {
public:
    // `landed` runs when the scroll ends, once both stand on their stand points.
    void MoveOn(GameManageScript& game, std::function<void()> landed);

    // The banner of `level` shows as soon as no head-shot badge is up.
    void AnnounceCleared(const GameManageScript& game, int level);
    // Called every frame: shows a waiting banner once the badge has gone.
    void ShowBannerOnceClear(const GameManageScript& game);
    // No banner waits any more.
    void ForgetBanner() { clearedLevel_ = 0; }

    void FadeInCover(GameManageScript& game);
    // The cover up at once (it normally is, faded in already) while the next level is built.
    void CoverNow(GameManageScript& game);
    // The cover is let go: it takes no presses and fades out and goes on its own.
    void LiftCover(GameManageScript& game);

    void Celebrate(GameManageScript& game);

private:
    static void ShowCleared(const GameManageScript& game, int level);

    // The level just won whose banner waits for the head-shot badge to go; 0 when none waits.
    int clearedLevel_ = 0;
};

}  // namespace canopy
