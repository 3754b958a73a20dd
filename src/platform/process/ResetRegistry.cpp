#include "platform/process/ResetRegistry.h"

#include <mutex>
#include <string>
#include <vector>

namespace canopy {
namespace {

struct Entry {
    std::string name;
    ResetRegistry::Reset reset;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Registry& TheRegistry() {
    // process-lifetime: the registry itself; registrations happen once per static
    static Registry registry;
    return registry;
}

}  // namespace

bool ResetRegistry::Add(std::string_view name, Reset reset) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.entries.push_back({std::string(name), reset});
    return true;
}

void ResetRegistry::ResetAll() {
    Registry& r = TheRegistry();
    // By index and without the lock held while a reset runs: a reset may make a static whose first
    // use registers another reset, which then runs in this pass too.
    for (std::size_t i = 0;; ++i) {
        Reset reset = nullptr;
        {
            std::lock_guard lock(r.mutex);
            if (i >= r.entries.size()) {
                break;
            }
            reset = r.entries[i].reset;
        }
        reset();
    }
}

std::size_t ResetRegistry::Count() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.entries.size();
}

std::string ResetRegistry::NameAt(std::size_t index) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.entries.at(index).name;
}

}  // namespace canopy
