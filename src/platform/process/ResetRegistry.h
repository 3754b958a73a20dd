#pragma once
// The one owner of the process's mutable statics. Each static that a program start sets up registers,
// beside its definition, how to put it back as a program start finds it:
//
//     static inline int Level = 1;
//     static inline const bool levelReset_ = ResetRegistry::Add("Level", [] { Level = 1; });
//
// or, for a function-local static, on its first use:
//
//     static Table table;
//     static const bool registered = ResetRegistry::Add("table", [] { table.clear(); });
//
// ResetAll runs every reset registered so far, in the order of registration; a test resets the process
// through it between tests. A static that is the same for every run of the process (an id counter, a
// cache of what never changes, the log's sinks) is not registered; its definition says so with the
// comment `process-lifetime:` and a reason. The layers check refuses a mutable static that does
// neither.
#include <cstddef>
#include <string>
#include <string_view>

namespace canopy {

class ResetRegistry {
public:
    using Reset = void (*)();

    // Registers `reset` under `name` (for the list, not a key: two statics may share a name). Returns
    // true, so it can initialise a constant beside the static. Any thread; usually at static
    // initialisation or on a static's first use.
    static bool Add(std::string_view name, Reset reset);

    // Runs every registered reset, a reset registered meanwhile too. Main thread, between two runs
    // (a test between two tests); not while a frame runs.
    static void ResetAll();

    // How many resets are registered, and the name of the i-th.
    [[nodiscard]] static std::size_t Count();
    [[nodiscard]] static std::string NameAt(std::size_t index);
};

}  // namespace canopy
