#pragma once
// A sound as 16-bit PCM samples: mono or stereo, at its own rate. Clips come from resources
// (`Load("sound/Click1")` finds sound/Click1.ogg or sound/Click1.wav in the asset roots) or are made
// from samples. Their audio data goes to the device on LoadAudioData or on first play, once per
// opening of the device. Clips are shared: a voice keeps the clip it plays alive.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip of the resource at `path` (Ogg Vorbis or RIFF WAV, told apart by their contents),
    // named after the last part of the path. nullptr when no file is there; a file that cannot be
    // decoded is named on the log and gives nullptr too.
    [[nodiscard]] static std::shared_ptr<AudioClip> Load(std::string_view path);
    // Decodes the bytes of an Ogg Vorbis or WAV file; nullptr (and the reason in `error`) when they
    // are neither or are damaged.
    [[nodiscard]] static std::shared_ptr<AudioClip> Decode(std::string name,
                                                           std::span<const std::uint8_t> bytes,
                                                           std::string* error = nullptr);
    // A clip of interleaved samples (`channels` 1 or 2, `frequency` in Hz).
    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name,
                                                           std::vector<std::int16_t> samples, int channels,
                                                           int frequency);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    [[nodiscard]] int samples() const {
        return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
    }
    // Seconds.
    [[nodiscard]] float length() const {
        return static_cast<float>(samples()) / static_cast<float>(frequency_);
    }
    [[nodiscard]] const std::vector<std::int16_t>& data() const { return data_; }

    // Hands the samples to the device (opening it if needed). False when there is no device.
    bool LoadAudioData();
    // True while the device holds this clip's samples.
    [[nodiscard]] bool loaded() const;

    // The OpenAL buffer holding the samples on the current device, uploading first; 0 without one.
    [[nodiscard]] unsigned buffer();

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    std::string name_;
    std::vector<std::int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    unsigned buffer_ = 0;
    std::uint32_t bufferGeneration_ = 0;
};

// Writes interleaved 16-bit samples as a RIFF WAV file; false when the file cannot be written.
bool WriteWavFile(const std::string& file, std::span<const std::int16_t> samples, int channels,
                  int frequency);

}  // namespace canopy
