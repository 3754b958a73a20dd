/*
 * Moves the duel's scene from one shot or level to the next by setting up tweens on the
 * controller's objects and returning at once. Later steps run in tween callbacks, which hold Refs
 * and look their objects up again, since an object may be destroyed before its tween ends. The
 * branches are shared state in DuelBranches, while the cover's Ref lives in the controller and is
 * filled by the fade-in and emptied by the lift. Only the level awaiting its banner is kept here.
 */
#include "game/duel/DuelChoreography.h"

#include <cmath>
#include <string>
#include <utility>

#include "audio/SoundConfig.h"
#include "game/duel/CameraController.h"
#include "game/duel/DuelObjects.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/GameSound.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace canopy {

using duel::ComponentOn;
using duel::CopyOf;
using duel::ImageIn;
using duel::Midpoint;
using duel::PlayOn;
using duel::StandOf;

// ----- moving on --------------------------------------------------------------------------------

void DuelChoreography::MoveOn(GameManageScript& game, std::function<void()> landed) {
    // The three branch Refs shift by one place, oldest first. The branch already left behind is
    // destroyed before its Ref is overwritten, and LeadingBranch is saved to LastBranch before it
    // takes TargetBranch; in another order a branch would be lost or destroyed too early.
    if (GameObject* last = DuelBranches::LastBranch.get()) {
        Object::Destroy(last);
    }
    DuelBranches::LastBranch = DuelBranches::LeadingBranch;
    DuelBranches::LeadingBranch = DuelBranches::TargetBranch;
    const bool moved = game.UpdateMap();

    // Straight after the shift LeadingBranch and TargetBranch name the same branch, so the stand
    // points are read only after UpdateMap.
    const Vector3 a = StandOf(DuelBranches::LeadingBranch);
    const Vector3 b = StandOf(DuelBranches::TargetBranch);
    // Everything slides by -m. With stands at x -2 and 4 and m.x at 1, hero and enemy head for -3
    // and 3, and the camera width is worked out from the gap of 6.
    const Vector3 m = Midpoint(a, b);
    const float width = GameManageScript::CountCameraWidth(std::fabs(a.x - b.x));
    if (CameraController* cam = ComponentOn<CameraController>(game.MainCamera)) {
        cam->FitSize(width);
    }
    if (BGManageScript* bg = ComponentOn<BGManageScript>(game.BG)) {
        bg->AdjustPos(-m.x, -m.y);
    }
    if (ForestManageScript* forest = ComponentOn<ForestManageScript>(game.Forest)) {
        forest->AdjustPos(-m.x, -m.y);
    }

    const Ref<GameObject> heroRef = game.Leading;
    const TargetManageScript* enemy = ComponentOn<TargetManageScript>(game.Target);
    const Ref<GameObject> enemyRef = enemy != nullptr ? enemy->Target : nullptr;
    if (GameObject* group = game.MoveGroup.get()) {
        const Vector3 p = group->transform().position();
        const Ref<TargetManageScript> enemyScript = ComponentOn<TargetManageScript>(game.Target);
        Tween::Move(group->transform(), {p.x - m.x, p.y - m.y, 0.0f}, 0.5f)
            .OnComplete([heroRef, enemyScript, landed = std::move(landed)] {
                // The hero's own jump ends 0.1 s before this scroll does, so the final position is
                // taken afresh from the branch rather than from the target computed at the start.
                if (GameObject* hero = heroRef.get()) {
                    hero->transform().SetPosition(StandOf(DuelBranches::LeadingBranch));
                }
                // The enemy is looked up through its script at landing time, so this places
                // whichever one the script holds by then.
                const TargetManageScript* standing = enemyScript.get();
                if (GameObject* e = standing != nullptr ? standing->Target.get() : nullptr) {
                    e->transform().SetPosition(StandOf(DuelBranches::TargetBranch));
                }
                landed();
            });
    }

    PlayOn(heroRef, "tiao", 0);
    if (GameObject* hero = heroRef.get()) {
        Tween::Move(hero->transform(), {a.x - m.x, a.y - m.y, 0.0f}, 0.4f).OnComplete([heroRef] {
            PlayOn(heroRef, "daiji", -1);
        });
    }
    // The enemy gets a jump only when UpdateMap returned true; otherwise the pointer is null and
    // no tween starts.
    if (GameObject* standing = moved ? enemyRef.get() : nullptr) {
        Tween::Move(standing->transform(), {b.x - m.x, b.y - m.y, 0.0f}, 0.4f).OnComplete([enemyRef] {
            PlayOn(enemyRef, "daiji", -1);
        });
    }
}

// ----- the banner -------------------------------------------------------------------------------

void DuelChoreography::AnnounceCleared(const GameManageScript& game, int level) {
    // A winning head shot's badge lands over the banner's place, just under the top HUD: the
    // banner waits until the badge has gone.
    clearedLevel_ = level;
    ShowBannerOnceClear(game);
}

void DuelChoreography::ShowBannerOnceClear(const GameManageScript& game) {
    // Zero means nothing waits, which makes the call on every frame cheap.
    if (clearedLevel_ == 0) {
        return;
    }
    const LeadingManageScript* hero = ComponentOn<LeadingManageScript>(game.Leading);
    // A missing hero counts as no badge, so the banner is not held back.
    if (hero != nullptr && hero->HintUIRender != nullptr) {
        return;
    }
    ShowCleared(game, clearedLevel_);
    // Cleared after showing, so later frames do not restart the banner's sound and growth.
    clearedLevel_ = 0;
}

void DuelChoreography::ShowCleared(const GameManageScript& game, int level) {
    GameObject* banner = game.LevelClearedUI.get();
    if (banner == nullptr) {
        return;
    }
    banner->SetActive(true);
    SoundConfig::Play(GameSound::LevelCleared);
    if (Text* text = duel::TextIn(game.LevelClearedUI)) {
        text->SetText("LEVEL " + std::to_string(level) + " CLEARED");
    }
    banner->transform().SetLocalScale({0.4f, 0.4f, 1});
    Tween::Scale(banner->transform(), {1, 1, 1}, 0.35f).SetEase(Ease::OutQuad);
}

// ----- the cover and the celebration ------------------------------------------------------------

void DuelChoreography::FadeInCover(GameManageScript& game) {
    // A cover already up is left alone, so repeated calls neither stack copies nor restart the
    // fade.
    if (game.BlackScreenRender != nullptr) {
        return;
    }
    game.BlackScreenRender = CopyOf(game.BlackScreen);
    if (Image* cover = ImageIn(game.BlackScreenRender)) {
        // The copy's own colour is read before its alpha is zeroed, because the fade ends at that
        // alpha.
        const Color opaque = cover->color();
        cover->SetColor({opaque.r, opaque.g, opaque.b, 0});
        Tween::ColorTo(*cover, opaque, GameManageScript::kCoverFade);
    }
}

void DuelChoreography::CoverNow(GameManageScript& game) {
    if (game.BlackScreenRender == nullptr) {
        game.BlackScreenRender = CopyOf(game.BlackScreen);
    }
    if (Image* cover = ImageIn(game.BlackScreenRender)) {
        const Color c = cover->color();
        cover->SetColor({c.r, c.g, c.b, 1});
    }
}

void DuelChoreography::LiftCover(GameManageScript& game) {
    // The cover is no longer the duel's to keep: it fades out on its own and goes.
    if (Image* cover = ImageIn(game.BlackScreenRender)) {
        const Color c = cover->color();
        cover->raycastTarget = false;  // the duel takes presses again at once
        // The callback gets its own Ref because the controller's is reset below. With that one
        // empty, the next FadeInCover can make a new cover even while this one is still fading.
        const Ref<GameObject> fading = game.BlackScreenRender;
        Tween::ColorTo(*cover, {c.r, c.g, c.b, 0}, GameManageScript::kCoverFade).OnComplete([fading] {
            if (GameObject* o = fading.get()) {
                Object::Destroy(o);
            }
        });
        game.BlackScreenRender.Reset();
    } else {
        // Without an Image there is nothing to fade, so the kept object goes at once.
        duel::DestroyKept(game.BlackScreenRender);
    }
}

void DuelChoreography::Celebrate(GameManageScript& game) {
    game.SuccessParticleRender = CopyOf(game.SuccessParticle);
}

}  // namespace canopy
