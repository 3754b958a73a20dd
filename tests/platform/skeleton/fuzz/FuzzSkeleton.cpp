// libFuzzer target for the skeleton reader. Any text either parses or is refused with
// SkeletonDataError, never with another exception, a crash or undefined behaviour (the sanitizers
// watch every conversion). What parses is built and played: each animation of each armature, by
// itself and faded into the one before, for a few seconds of steps, and every slot's display
// index stays within its displays or is -1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Slot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<canopy::SkeletonData> skeleton;
    try {
        skeleton = canopy::SkeletonData::Parse(text, 0.01f, {}, "fuzz.json");
    } catch (const canopy::SkeletonDataError&) {
        return 0;
    }
    for (const auto& armatureData : skeleton->armatures) {
        canopy::Armature armature(skeleton, *armatureData);
        for (const std::string& name : armature.animationNames()) {
            armature.animation().Play(name);
            armature.AdvanceTime(0.37f);
            armature.animation().FadeIn(name, 0.2f, 2);
            for (int step = 0; step < 12; ++step) {
                armature.AdvanceTime(0.25f);
            }
            for (const auto& slot : armature.slots()) {
                const int index = slot->displayIndex();
                if (index < -1 || index >= static_cast<int>(slot->displays().size())) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
