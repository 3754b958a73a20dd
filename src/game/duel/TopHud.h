#pragma once
// The duel's top band of the heads-up display: the level bar (with the plate of its label above it
// and the plate of its count under it), the score box and the pause button, wherever the safe area
// put them. Pieces that pop up over the duel keep under it.
namespace canopy {

class TopHud {
public:
    static constexpr const char* kCanvasName = "Canvas";
    static constexpr const char* kHudName = "Canvas/SafeHud";
    // Shown or not: the score box and the pause button come with the level's first kill.
    static constexpr const char* kPieces[] = {"TiaoUI", "ScoreUI", "PauseBtnUI"};

    // The lowest bottom edge of those pieces and of everything laid out under them, canvas units up
    // from the canvas's centre; `otherwise` when there is no canvas or no HUD.
    [[nodiscard]] static float Bottom(float otherwise);
};

}  // namespace canopy
