#pragma once
// Records what the game plays in a run that is not at real time (headless): each frame, after
// everything has run, the loopback device mixes as many samples as the frame lasted in real time,
// so the recording keeps the game's timing however fast the frames are computed. Finish writes the
// mix as a 16-bit stereo WAV file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace canopy {

class AudioCapture final : public EngineSystem {
public:
    // Switches the device to loopback and starts recording into `file` (written by Finish).
    void Start(std::string file);
    // Writes the file; false when it cannot be written (or nothing was started).
    bool Finish();
    [[nodiscard]] bool recording() const { return !file_.empty(); }
    // Frames recorded so far (one sample per channel).
    [[nodiscard]] std::size_t frames() const { return samples_.size() / 2; }
    // Interleaved stereo 16-bit samples recorded so far.
    [[nodiscard]] const std::vector<std::int16_t>& samples() const { return samples_; }
    // The largest absolute sample so far, 0 to 1.
    [[nodiscard]] float peak() const { return peak_; }

    AudioCapture() : EngineSystem({FramePhase::EndFrame}) {}
    void EndFrame();
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        (void)deltaTime;
        EndFrame();
    }

private:
    std::string file_;
    std::vector<std::int16_t> samples_;
    double owed_ = 0;  // frames of real time not yet mixed
    float peak_ = 0;
};

}  // namespace canopy
