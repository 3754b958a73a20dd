#pragma once
// The ears of the scene. Sound is not placed in space here, so the listener carries only the
// overall volume, shared by the whole process like the device itself.
#include "platform/core/Component.h"

namespace canopy {

class AudioListener final : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;

    // Overall gain, 0 to 1, applied to everything the device mixes (kept across device openings).
    static void SetVolume(float volume);
    [[nodiscard]] static float volume();
};

}  // namespace canopy
