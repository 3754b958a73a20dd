#pragma once
// The engine's debug log: one spdlog logger named "canopy" writing to standard error. Tests capture
// what is written with a LogCapture; the framework's channel tags sit on top of this.
#include <string>
#include <string_view>

namespace canopy {

// How serious a log line is; spdlog's info, warn and error.
enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Silences standard error (captures still see every line); for benchmarks and noisy tests.
    static void SetConsoleEnabled(bool enabled);
};

}  // namespace canopy
