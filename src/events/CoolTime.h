#pragma once
// A cool-down counter: time accumulates from 0 up to a maximum and the counter is ready once it gets
// there. A plain value its owner advances (with the frame's scaled delta time, as a rule); it never
// reads the clock itself. Seconds throughout.
namespace canopy {

class CoolTime {
public:
    explicit CoolTime(float vmax) : mMax(vmax) {}

    // Adds `second`, never past the maximum; a ready counter stays as it is.
    void Update(float second);
    [[nodiscard]] bool IsColdDown() const { return mLeft >= mMax; }
    // Progress from 0 to 1. A cool-down of no length is complete: 1, not 0/0.
    [[nodiscard]] float GetRate() const;
    // Time still to go.
    [[nodiscard]] float GetCoolTimeLeft() const { return mMax - mLeft; }
    // The time accumulated so far (not the time left, whatever the name says).
    [[nodiscard]] float GetLeftTime() const { return mLeft; }
    [[nodiscard]] float GetMaxTime() const { return mMax; }
    // Ready at once.
    void EndCoolDown() { mLeft = mMax; }
    // Sets the accumulated time; IntoCoolDown(0) starts the cool-down again.
    void IntoCoolDown(float left) { mLeft = left; }
    void ResetCoolTime(float vmax, float vLeft) {
        mMax = vmax;
        mLeft = vLeft;
    }

    float mLeft = 0;  // accumulated seconds
    float mMax = 0;   // the cool-down's length in seconds
};

}  // namespace canopy
