#pragma once
// The floating "+N" after a hit: a fresh copy of the text template is handed the points, moves
// under the canvas's layer of floating pieces (kLayerName; "Canvas" itself where there is none),
// rises 50 canvas units in 0.6 s and removes itself. Init places it near the top left; InitAt pops
// it where the arrow struck. Each copy lives on its own, so quick hits show independent texts.
//
// The layer lies under the cards laid over the duel (pause, game over), so their dimming covers
// what still floats when they open.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace canopy {

class TextUIScript : public Behaviour {
public:
    static constexpr const char* kCanvasName = "Canvas";
    static constexpr const char* kLayerName = "Canvas/Floating";
    static constexpr Vector3 kStart{-230, 480, 0};
    static constexpr float kRiseTo = 530;
    static constexpr float kRise = kRiseTo - kStart.y;
    static constexpr float kSeconds = 0.6f;
    // Above the point struck, canvas units, so the number clears the arrow.
    static constexpr float kAboveHit = 40;

    TextUIScript() = default;
    TextUIScript(const TextUIScript&) = default;

    // Shows "+" and `text` (the points, in decimal).
    void Init(const std::string& text);
    // The same, popping up from the world point `hit` as the main camera shows it.
    void InitAt(const std::string& text, Vector3 hit);

    // "MISS" where an arrow left the screen at the world point `left`, in the miss colour: its box
    // kept inside the screen's edges and, as it rises, under the level bar and the score box (the
    // pause button's corner above them).
    void InitMiss(Vector3 left);
    static constexpr const char* kMissText = "MISS";
    static constexpr Color kMissColor = Color::FromBytes(255, 150, 128);
    // How far inside the screen's edges and under the top HUD the word's box stays, canvas units.
    static constexpr float kMissInset = 12;
    // The top HUD's pieces the word keeps under.
    static constexpr const char* kHudName = "Canvas/SafeHud";
    static constexpr const char* kTopHud[] = {"TiaoUI", "ScoreUI"};

    // The layer floating pieces go under; nullptr without a canvas.
    [[nodiscard]] static GameObject* Layer();

private:
    // Canvas units from the centre of the world point `world`; false without a camera or canvas.
    static bool CanvasPoint(Vector3 world, Vector3& at);
    // The lowest bottom edge of the top HUD, canvas units from the centre; `screenTop` without one.
    static float HudBottom(float screenTop);
    void Centre();
    void Show(const std::string& text, Vector3 at);
};

}  // namespace canopy
