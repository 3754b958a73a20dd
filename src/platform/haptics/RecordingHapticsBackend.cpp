/*
 * Counts Init calls and appends each impact to a list, even when Init has answered false.
 */
#include "platform/haptics/RecordingHapticsBackend.h"

namespace canopy {

bool RecordingHapticsBackend::Init() {
    ++initCount_;
    return available_;
}

void RecordingHapticsBackend::Play(HapticImpact impact) {
    impacts_.push_back(impact);
}

}  // namespace canopy
