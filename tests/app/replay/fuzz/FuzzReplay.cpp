// libFuzzer target for the replay reader. Any bytes are either read as a replay or refused with a
// reason (never an exception, a crash or undefined behaviour), and a replay read is written back to
// the same bytes' meaning: writing it and reading that again gives the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/ReplayFile.h"

namespace {

bool Same(const canopy::Replay& a, const canopy::Replay& b) {
    if (a.version != b.version || a.seed != b.seed || a.width != b.width || a.height != b.height ||
        a.bot != b.bot || a.repeatLevel != b.repeatLevel || a.skill != b.skill || !(a.start == b.start) ||
        a.digests != b.digests || a.frames.size() != b.frames.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const canopy::ReplayFrame& f = a.frames[i];
        const canopy::ReplayFrame& g = b.frames[i];
        if (f.dt != g.dt || f.width != g.width || f.height != g.height ||
            f.events.size() != g.events.size()) {
            return false;
        }
        for (std::size_t j = 0; j < f.events.size(); ++j) {
            const canopy::InputEvent& e = f.events[j];
            const canopy::InputEvent& h = g.events[j];
            if (e.kind != h.kind || e.button != h.button || e.fingerId != h.fingerId || e.key != h.key ||
                e.position.x != h.position.x || e.position.y != h.position.y) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto replay = canopy::DecodeReplay(bytes, error);
    if (!replay) {
        if (error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    const auto again = canopy::DecodeReplay(canopy::EncodeReplay(*replay), error);
    if (!again || !Same(*replay, *again)) {
        std::abort();
    }
    return 0;
}
