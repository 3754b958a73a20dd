/*
 * Turns Ogg Vorbis or WAV bytes into 16-bit samples, keeps them in memory and uploads them to an
 * OpenAL buffer when one is asked for. Load reads the bytes, Decode picks the decoder by the
 * leading bytes, and Create checks the format and builds the clip. The samples stay in the clip
 * after the upload, so buffer can upload them again once the device has been reopened. A buffer
 * counts as valid only while its stored generation equals the device's. WriteWavFile goes the
 * other way, from samples to a file.
 */
#include "platform/audio/AudioClip.h"

#include <AL/al.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/log/Debug.h"
#include "platform/resources/Resources.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace canopy {
namespace {

// Reads little-endian whatever the host's byte order. There is no bounds check, so the caller must
// make sure that four bytes exist from `at`.
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool StartsWith(std::span<const std::uint8_t> b, const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    // The length is tested first, so memcmp does not read past a short input.
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

struct Pcm {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

// RIFF WAVE with 8- or 16-bit integer or 32-bit float samples.
std::optional<Pcm> DecodeWav(std::span<const std::uint8_t> b, std::string& error) {
    // The first chunk follows the 12 bytes of "RIFF", the file size and "WAVE".
    std::size_t at = 12;
    int format = 0;
    int bits = 0;
    Pcm pcm;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = ReadU32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the file, so the subtraction cannot
        // wrap; adding size to body could, where size_t has 32 bits.
        if (size > b.size() - body) {
            error = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        // Within the chunk, the format tag is at 0, channels at 2, sample rate at 4 and bits per
        // sample at 14. The byte rate and block size in between are not read.
        if (StartsWith(b, "fmt ", at) && size >= 16) {
            format = ReadU16(b, body);
            pcm.channels = ReadU16(b, body + 2);
            pcm.frequency = static_cast<int>(ReadU32(b, body + 4));
            bits = ReadU16(b, body + 14);
        } else if (StartsWith(b, "data", at)) {
            // Channels and frequency are still 0 if no format chunk came first, so this test also
            // enforces the chunk order.
            if (pcm.channels < 1 || pcm.channels > 2 || pcm.frequency <= 0) {
                error = "no usable format before the samples (mono or stereo only)";
                return std::nullopt;
            }
            const auto* p = b.data() + body;
            if (format == 1 && bits == 16) {
                pcm.samples.resize(size / 2);
                for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
                    pcm.samples[i] = static_cast<std::int16_t>(p[2 * i] | p[2 * i + 1] << 8);
                }
            } else if (format == 1 && bits == 8) {
                pcm.samples.resize(size);
                for (std::size_t i = 0; i < size; ++i) {
                    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    pcm.samples[i] = static_cast<std::int16_t>((p[i] - 128) * 256);
                }
            } else if (format == 3 && bits == 32) {
                pcm.samples.resize(size / 4);
                for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
                    float v = 0;
                    std::memcpy(&v, p + 4 * i, 4);
                    // Float samples may lie beyond full scale, and converting a value that does
                    // not fit into 16 bits is undefined. After the clamp, 1 gives 32767 and -1
                    // gives -32767.
                    v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
                    pcm.samples[i] = static_cast<std::int16_t>(v * 32767.0f);
                }
            } else {
                error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) +
                        " bits";
                return std::nullopt;
            }
            // Drops an incomplete last frame: 5 stereo samples become 4.
            pcm.samples.resize(pcm.samples.size() -
                               pcm.samples.size() % static_cast<std::size_t>(pcm.channels));
            return pcm;
        }
        // Chunks start at even offsets, so one of 5 bytes is followed by a padding byte and takes
        // up 6.
        at = body + size + (size & 1u);
    }
    error = "no sample data";
    return std::nullopt;
}

// The longest sound decoded: a small file can unpack to gigabytes of samples.
constexpr std::size_t kMaxSeconds = 600;

std::optional<Pcm> DecodeVorbis(std::span<const std::uint8_t> b, std::string& error) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (b.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "too large";
        return std::nullopt;
    }
    int failure = 0;
    // The deleter closes the decoder on each return below, the failing ones included.
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> stream(
        stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &failure, nullptr), stb_vorbis_close);
    if (!stream) {
        error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream.get());
    if (info.channels < 1 || info.channels > 2) {
        error = std::to_string(info.channels) + " channels (mono or stereo only)";
        return std::nullopt;
    }
    if (info.sample_rate == 0 || info.sample_rate > 192000) {
        error = "a sample rate of " + std::to_string(info.sample_rate) + " Hz";
        return std::nullopt;
    }
    Pcm pcm;
    pcm.channels = info.channels;
    pcm.frequency = static_cast<int>(info.sample_rate);
    // Counts samples over all channels: 600 s of stereo at 44100 Hz is 52,920,000.
    const std::size_t most = kMaxSeconds * info.sample_rate * static_cast<std::size_t>(info.channels);
    // A Vorbis block has at most 8192 samples and yields at most half of them, so 4096 frames hold
    // any decoded piece.
    std::vector<short> piece(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        // The size passed in counts shorts over all channels, but the result counts frames, hence
        // the multiplication by channels when appending.
        const int frames = stb_vorbis_get_frame_short_interleaved(stream.get(), info.channels, piece.data(),
                                                                  static_cast<int>(piece.size()));
        if (frames <= 0) {
            break;
        }
        pcm.samples.insert(pcm.samples.end(), piece.begin(),
                           piece.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
        // Checked after each piece, so memory use passes the limit by one piece at most, however
        // long the stream claims to be.
        if (pcm.samples.size() > most) {
            error = "longer than " + std::to_string(kMaxSeconds) + " s";
            return std::nullopt;
        }
    }
    return pcm;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency) {}

AudioClip::~AudioClip() {
    // Closing the device leaves the generation unchanged and reopening raises it, so both tests
    // are needed. A buffer number from an earlier opening may by now belong to another clip and
    // must not be deleted.
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::generation() && AudioDevice::IsOpen()) {
        alDeleteBuffers(1, &buffer_);
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency) {
    // samples() divides by the channel count and length() by the frequency, so neither may be zero
    // in a finished clip.
    if (channels < 1 || channels > 2 || frequency <= 0) {
        return nullptr;
    }
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                             std::string* error) {
    std::string why;
    std::optional<Pcm> pcm;
    if (StartsWith(bytes, "OggS")) {
        pcm = DecodeVorbis(bytes, why);
    } else if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) {
        pcm = DecodeWav(bytes, why);
    } else {
        why = "neither Ogg Vorbis nor WAV";
    }
    if (!pcm) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    return Create(std::move(name), std::move(pcm->samples), pcm->channels, pcm->frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    const auto bytes = Resources::LoadBytes(path);
    // A missing file is not logged here, unlike one that fails to decode; the caller decides
    // whether it matters.
    if (!bytes) {
        return nullptr;
    }
    // "sound/Click1" is named "Click1"; a path without a slash is the name itself.
    const std::size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::string error;
    auto clip = Decode(name, *bytes, &error);
    if (!clip) {
        const auto file = Resources::FindFile(path);
        Debug::LogError("audio: cannot read the sound " + (file ? *file : std::string(path)) + ": " + error);
    }
    return clip;
}

// Opens the device if needed and uploads at most once per generation. Callers must treat 0 as no
// buffer.
unsigned AudioClip::buffer() {
    if (!AudioDevice::Open()) {
        return 0;
    }
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::generation()) {
        return buffer_;
    }
    // A number left from an earlier generation is forgotten, not deleted, since its context is
    // gone.
    buffer_ = 0;
    // Clears any error left by earlier OpenAL calls, which the check after alGenBuffers would
    // otherwise take for its own.
    alGetError();
    alGenBuffers(1, &buffer_);
    if (alGetError() != AL_NO_ERROR) {
        buffer_ = 0;
        return 0;
    }
    alBufferData(buffer_, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data_.data(),
                 static_cast<ALsizei>(data_.size() * sizeof(std::int16_t)), frequency_);
    bufferGeneration_ = AudioDevice::generation();
    return buffer_;
}

bool AudioClip::LoadAudioData() {
    return buffer() != 0;
}

bool AudioClip::loaded() const {
    // Only looks at the state: unlike buffer, it neither opens the device nor uploads.
    return buffer_ != 0 && bufferGeneration_ == AudioDevice::generation() && AudioDevice::IsOpen();
}

bool WriteWavFile(const std::string& file, std::span<const std::int16_t> samples, int channels,
                  int frequency) {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Writes byte by byte, lowest first, so the file is little-endian on any host.
    auto u32 = [&](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                           static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24 & 0xff)};
        out.write(b, 4);
    };
    auto u16 = [&](std::uint32_t v) {
        const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)};
        out.write(b, 2);
    };
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto rate = static_cast<std::uint32_t>(frequency);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(ch);
    u32(rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    u32(rate * ch * 2);
    u16(ch * 2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (const std::int16_t s : samples) {
        // The cast keeps the bit pattern of negative samples: -1 is written as ff ff.
        u16(static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}

}  // namespace canopy
