#pragma once
// A backend for tests: remembers every initialisation and impact in order.
#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace canopy {

class RecordingHapticsBackend final : public HapticsBackend {
public:
    // `available` is what Init answers, to test a device without haptics.
    explicit RecordingHapticsBackend(bool available = true) : available_(available) {}

    bool Init() override;
    void Play(HapticImpact impact) override;

    [[nodiscard]] int initCount() const { return initCount_; }
    [[nodiscard]] const std::vector<HapticImpact>& impacts() const { return impacts_; }
    void Clear() { impacts_.clear(); }

private:
    bool available_;
    int initCount_ = 0;
    std::vector<HapticImpact> impacts_;
};

}  // namespace canopy
