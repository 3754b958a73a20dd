/*
 * Routes each message to every registered LogCapture and then, while the console switch is on, to
 * a spdlog logger. The calls named after a level all end in Write, which works under the one mutex
 * of a process-wide state object. Captures enlist in that state when built and leave it when
 * destroyed, and their readers take the same mutex, so one thread may log while another inspects a
 * capture.
 */
#include "platform/log/Debug.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

#include "platform/log/LogCapture.h"

namespace canopy {
namespace {

struct LogState {
    // Not recursive: code that holds it must not log or call a LogCapture method, or it would lock
    // itself out.
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        // Built directly rather than through spdlog's factories, so it is not in spdlog's
        // registry.
        logger =
            std::make_shared<spdlog::logger>("canopy", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
    }
};

LogState& State() {
    // process-lifetime: the log's sinks and switches, set by the program (and the test main) once
    static LogState state;
    return state;
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // The log may be written from network worker threads, so captures and the console share one lock.
    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) {
        // The text is copied because the view may point at a string that ends with the caller's
        // statement.
        capture->lines_.push_back({level, std::string(message)});
    }
    if (!state.console) {
        return;
    }
    switch (level) {
        case LogLevel::Info:
            // The message goes in as an argument, not as the format, so braces inside it are
            // printed as they are.
            state.logger->info("{}", message);
            break;
        case LogLevel::Warning:
            state.logger->warn("{}", message);
            break;
        case LogLevel::Error:
            state.logger->error("{}", message);
            break;
    }
}

void Debug::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& captures = State().captures;
    // Captures need not end in the reverse order of their start, so this one is searched for.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines_;
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        // An empty text is found in every message, which leaves only the level to decide.
        return line.level == level && line.message.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.message.find(text) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                  [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace canopy
