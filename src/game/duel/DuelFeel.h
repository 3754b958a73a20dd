#pragma once
// What a player feels of the duel beyond its rules, on the game view next to the controller: every
// moment of the duel is heard (a draw let go, a miss, the enemy's draw and its answering arrow, the
// start of play), a miss says "MISS" where the arrow left the screen, a hit stops the world for a few frames
// and shakes the view by its weight, and the enemy's answering arrow comes in slow motion until it strikes.
//
// Time is slowed through Time::timeScale and given back as it was; while the pause holds time
// still nothing here touches it, and a hit-stop's frames are counted only while time runs. The
// view's shake moves the main camera by an offset that is taken off again the next frame, so the
// camera ends exactly where it would have been.
//
// The player's reduced motion (GameSettings) keeps the view still: no shake, no slow motion. The
// hit-stop stays (it is a pause, not a motion).
#include <cstdint>

#include "game/duel/DuelSignals.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace canopy {

class GameManageScript;

class DuelFeel final : public Behaviour {
public:
    // Frames the world stands still after a hit: a body hit, a head shot; a hit on the boss holds
    // two frames longer.
    static constexpr int kBodyStopFrames = 3;
    static constexpr int kHeadStopFrames = 5;
    static constexpr int kBossStopExtra = 2;
    // How slowly time runs during a hit-stop (not 0: that is the pause's).
    static constexpr float kStopScale = 0.02f;
    // The enemy's answer: time runs at this rate from its release until it strikes, at most this
    // long in real seconds.
    static constexpr float kSlowScale = 0.35f;
    static constexpr float kSlowMostSeconds = 2.5f;
    // The view's shake, world units at its start and real seconds it lasts: a body hit, a head shot,
    // a boss hit's extra, the hero struck.
    static constexpr float kBodyShake = 0.05f;
    static constexpr float kHeadShake = 0.09f;
    static constexpr float kBossShakeExtra = 0.04f;
    static constexpr float kStruckShake = 0.16f;
    static constexpr float kShakeSeconds = 0.22f;

    DuelFeel() = default;
    // A copy listens to nothing until it is enabled.
    DuelFeel(const DuelFeel& other) : Behaviour(other) {}

    // Frames of hit-stop still to come; whether the answer's slow motion runs; the shake's offset
    // now (world units).
    [[nodiscard]] int stopFramesLeft() const { return stopFrames_; }
    [[nodiscard]] bool slowMotion() const { return slow_; }
    [[nodiscard]] Vector3 shakeOffset() const { return offset_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Listen(bool on);
    void Judged(const ShotJudgement& shot);
    void Cancelled();
    // Where the hero's arrow in flight is; "MISS" where it left the screen.
    void FollowArrow();
    void ShowMiss();
    void Lost(int score, bool newBest);
    void Loosed();
    void Struck();
    void Started(const DuelDigest& digest);
    void Ended(const DuelDigest& digest, DuelEnd end);

    // Time back to what it was before this slowed it, unless the pause holds it.
    void GiveTimeBack();
    void SetScale(float scale);
    void Shake(float amplitude);
    void MoveCamera(Vector3 offset);

    Ref<GameManageScript> game_;
    bool listening_ = false;
    int stopFrames_ = 0;
    bool slow_ = false;
    float slowLeft_ = 0;
    // The scale this set and the one it found; 0 while it holds none.
    float setScale_ = 0;
    float scaleBefore_ = 1;
    float shakeAmplitude_ = 0;
    float shakeLeft_ = 0;
    Vector3 offset_{};
    Vector3 arrowAt_{};
    bool arrowSeen_ = false;
    std::uint32_t shakeSeed_ = 0x9e3779b9u;
};

}  // namespace canopy
