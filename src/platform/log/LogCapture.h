#pragma once
// Collects every log line written while it lives. Captures nest; each sees all lines.
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Debug.h"

namespace canopy {

// One captured line: its level and the message as written, without the logger's prefix.
struct LogLine {
    LogLevel level;
    std::string message;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy of the lines so far (worker threads may be writing more).
    [[nodiscard]] std::vector<LogLine> Lines() const;
    // True when some line of the level contains `text`.
    [[nodiscard]] bool Contains(std::string_view text, LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] std::size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Debug;
    std::vector<LogLine> lines_;
};

}  // namespace canopy
