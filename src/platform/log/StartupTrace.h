#pragma once
// Where start-up spends its time. With the environment variable CANOPY_STARTUP_TRACE set (to
// anything but "0"), each Mark writes one line to standard error: the milliseconds since the
// first mark and since the process started (to the kernel's clock tick, about 10 ms), the
// processor time the process has used (all its threads), and the step just finished:
//
//   startup  +    4.1 ms (process   20 ms, cpu  18.2 ms)  window: SDL video started
//
// Without the variable a Mark costs one test of a flag. Marks may come from any thread.
namespace canopy {

class StartupTrace {
public:
    static void Mark(const char* step);
    [[nodiscard]] static bool enabled();
};

}  // namespace canopy
