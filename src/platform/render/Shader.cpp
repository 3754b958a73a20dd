/*
 * Stores shader sources under unique ids and keeps one process-wide table of global floats, which
 * is registered to be emptied on a reset.
 */
#include "platform/render/Shader.h"
#include "platform/process/ResetRegistry.h"

#include <atomic>
#include <stdexcept>

namespace canopy {
namespace {
std::map<std::string, float, std::less<>>& Globals() {
    static std::map<std::string, float, std::less<>> globals;
    // Initialised once, at the first use of the table, so later calls don't register the reset
    // again.
    static const bool registered = ResetRegistry::Add("Shader globals", [] { globals.clear(); });
    (void)registered;
    return globals;
}
}  // namespace

Shader::Shader(std::string name, std::vector<std::string> passes)
    : name_(std::move(name)), passes_(std::move(passes)) {
    // process-lifetime: ids stay unique across engines, as the devices key their programs by them
    static std::atomic<std::uint64_t> next{1};
    id_ = next++;
}

const std::string& Shader::pass(int pass) const {
    if (pass < 0 || pass >= passCount()) {
        throw std::out_of_range("shader " + name_ + " has no pass " + std::to_string(pass));
    }
    return passes_[static_cast<std::size_t>(pass)];
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    Globals()[std::string(name)] = value;
}

float Shader::GetGlobalFloat(std::string_view name) {
    // Unlike operator[], find adds no entry, so reading an unset name gives 0 without making it
    // appear in globalFloats.
    auto it = Globals().find(name);
    return it == Globals().end() ? 0.0f : it->second;
}

const std::map<std::string, float, std::less<>>& Shader::globalFloats() {
    return Globals();
}

}  // namespace canopy
