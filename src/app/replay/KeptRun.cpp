/*
 * Hands kept runs to and from the replay file functions, clearing `why` first so an absent run can
 * be told from a damaged one.
 */
#include "app/replay/KeptRun.h"

#include <filesystem>

namespace canopy {

std::optional<Replay> ReadKeptRun(const std::string& name, std::string& why) {
    why.clear();
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(name, ec)) {
        return std::nullopt;
    }
    return ReadReplayFile(name, why);
}

bool WriteKeptRun(const std::string& name, std::string_view bytes, std::string& why) {
    return WriteReplayBytes(name, bytes, why);
}

// A rename that fails is ignored and leaves the run in place.
void SetKeptRunAside(const std::string& name) {
    std::error_code ec;
    std::filesystem::rename(name, name + ".diverged", ec);
}

}  // namespace canopy
