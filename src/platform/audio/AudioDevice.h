#pragma once
// The one OpenAL device and context of the process, opened lazily by the first clip or voice that
// needs it. Three outputs:
//   Device   — the system's default output (a window at real time; OpenAL Soft's null or wave
//              driver when ALSOFT_DRIVERS / ALSOFT_CONF choose one);
//   Loopback — nothing reaches a speaker: the mix is rendered on request (ALC_SOFT_loopback), so a
//              test or a headless recording decides when time passes for the sound;
//   Off      — never opened; everything plays silently.
// A machine without sound is reported once on the log and then behaves as Off: no exception, no
// failed start. Main thread only (OpenSoon's worker aside).
#include <cstdint>
#include <vector>

namespace canopy {

// Where the process's sound goes: one of the three outputs above.
enum class AudioOutput { Device, Loopback, Off };

class AudioDevice {
public:
    // Mix rate and layout of the loopback output: interleaved stereo frames of 32-bit floats.
    static constexpr int kLoopbackFrequency = 44100;
    static constexpr int kLoopbackChannels = 2;

    // Chooses the output. When a different output is already open it is closed first; clips and
    // voices made on it upload themselves again to the new one when next used.
    static void Use(AudioOutput output);
    [[nodiscard]] static AudioOutput output();

    // Opens the chosen output if that has not been tried yet; true while a context is current.
    static bool Open();
    // Starts opening the chosen output on a worker (a sound server can take a good part of a second
    // to answer); whatever needs the device next waits for it there. Nothing when it is open, has
    // been tried or is Off.
    static void OpenSoon();
    // False while the platform holds sound back (a browser page before its first tap or key); said
    // once. One-shot sounds are left out then.
    [[nodiscard]] static bool SoundAllowed();
    // While held, one-shot sounds are left out as well (a run played through at full speed, unseen,
    // would sound all its effects at once); loops play on.
    static void HoldEffects(bool held);
    [[nodiscard]] static bool IsOpen();
    // Counts the openings; OpenAL names made under an older one are stale.
    [[nodiscard]] static std::uint32_t generation();

    // Loopback only: mixes the next `frames` frames of everything playing. Empty otherwise.
    [[nodiscard]] static std::vector<float> Render(int frames);

    // Holds every playing voice (a minimised window); resuming continues where they stopped.
    static void SetPaused(bool paused);
    [[nodiscard]] static bool paused();

    // Overall gain, 0 to 1 (the listener's volume); kept across openings.
    static void SetMasterVolume(float volume);
    [[nodiscard]] static float masterVolume();

    // Closes the device (the end of a test program, a change of output).
    static void Close();
};

}  // namespace canopy
