#pragma once
// The one-line tips of the first duels, in the order they are shown (one each time shooting is
// allowed, until all have been seen); which were seen is kept in the store, so each is told once.
namespace canopy {

class DuelTips {
public:
    static constexpr const char* kTips[] = {
        "Pull back to aim, let go to shoot",
        "A miss is free until your first hit, then it is fatal",
        "Head shots count double",
    };
    static constexpr int kTipCount = 3;
    // How long a tip stays up, seconds; the first, about the shot itself, stays until the next shot.
    static constexpr float kTipSeconds = 4.0f;

    struct Tip {
        const char* text = nullptr;  // none: every tip has been seen
        bool untilShot = false;
    };
    // The first tip not yet seen, marked seen in the store from now on.
    [[nodiscard]] Tip TakeNext() const;
};

}  // namespace canopy
