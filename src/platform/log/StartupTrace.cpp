#include "platform/log/StartupTrace.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace canopy {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the process's start to now, from its start time in /proc (clock ticks since
// boot) and the boot-time clock; below 0 where that cannot be read.
double ProcessAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    // The command name (field 2) may hold spaces: count the fields after its closing parenthesis.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    timespec now{};
    const long hz = sysconf(_SC_CLK_TCK);
#ifdef CLOCK_BOOTTIME
    if (startTicks == 0 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1;
    }
#else
    return -1;
#endif
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(hz);
}

struct State {
    State() {
        const char* value = std::getenv("CANOPY_STARTUP_TRACE");
        on = value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }
    bool on = false;
    std::mutex mutex;
    bool started = false;
    Clock::time_point first;
    double firstAgeMs = -1;
};

State& Get() {
    // process-lifetime: one start-up per process is traced
    static State state;
    return state;
}

}  // namespace

bool StartupTrace::enabled() {
    return Get().on;
}

void StartupTrace::Mark(const char* step) {
    State& s = Get();
    if (!s.on) {
        return;
    }
    const auto now = Clock::now();
    std::lock_guard lock(s.mutex);
    if (!s.started) {
        s.started = true;
        s.first = now;
        s.firstAgeMs = ProcessAgeMs();
    }
    const double since = std::chrono::duration<double, std::milli>(now - s.first).count();
    // The processor time of all the process's threads so far: what load on the machine does not stretch.
    timespec cpu{};
#ifdef CLOCK_PROCESS_CPUTIME_ID
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
#endif
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6;
    if (s.firstAgeMs >= 0) {
        std::fprintf(stderr, "startup  +%7.1f ms (process %4.0f ms, cpu %5.1f ms)  %s\n", since,
                     s.firstAgeMs + since, cpuMs, step);
    } else {
        std::fprintf(stderr, "startup  +%7.1f ms (cpu %5.1f ms)  %s\n", since, cpuMs, step);
    }
}

}  // namespace canopy
