#include "app/game/StopSignal.h"

#include <csignal>

namespace canopy {

namespace {

// process-lifetime: set by the signal handler for the one run of the program
volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnStopSignal(int signal) {
    gReceived = signal;
}

}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);  // the second one takes its default course
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal went away: end the same way
    // A closed standard output (a pipe into `head -1`) is the end of the output, not of the run:
    // writes to it fail from then on and the run goes on to its end, its store kept.
    std::signal(SIGPIPE, SIG_IGN);
}

int StopSignal::Received() {
    return gReceived;
}

const char* StopSignal::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace canopy
