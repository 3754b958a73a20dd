#pragma once
// SIGINT (Ctrl+C), SIGTERM and SIGHUP ask the program to stop: the frame loops look at Received()
// once a frame, end there, print their summary (what the game stored is already in the store, every
// write being committed) and exit with 128 + the signal, 130, 143 or 129, as a shell expects. A
// second signal ends the program at once, for a run that cannot get to its next frame. SIGPIPE is
// ignored: a reader of the output that goes away ends the output, never the run.
//
// Installed before SDL starts: SDL leaves handlers it finds in place, and its own would only turn
// the signal into a quit event that a headless run never reads.
namespace canopy {

class StopSignal {
public:
    static void Install();
    // The signal received, 0 while none.
    [[nodiscard]] static int Received();
    // "SIGINT", "SIGTERM", "SIGHUP" or "a signal".
    [[nodiscard]] static const char* Name(int signal);
};

}  // namespace canopy
