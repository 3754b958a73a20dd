/*
 * Turns note lines into timed layers, layers into one mono float take, and that take into a WAV or
 * Ogg Vorbis file. Sequence only builds a Sound; Render computes its samples, which go through
 * ToPcm16 before WriteWav but straight to WriteOggVorbis as floats. No state survives between
 * calls, so equal parameters give equal samples. Both writers report failure through their return
 * value.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace canopy::soundgen {
namespace {

constexpr double kTau = 6.283185307179586;

// Xorshift generator: each call scrambles the state and maps its 32 bits linearly onto -1 to 1.
// The seed must not be zero, because shifts and xors would keep a zero state at zero.
struct NoiseSource {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Phase counts whole cycles, so only its fraction selects the point on the wave. The triangle
// climbs from -1 at 0 to 1 at 0.5 and falls back, passing zero at 0.25 and 0.75. Noise ignores the
// phase and advances the shared generator instead.
float Oscillate(Wave wave, double phase, NoiseSource& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTau * p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2 * p - 1);
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

}  // namespace

// Equal temperament: twelve semitones double the frequency, so 12 gives 880 Hz and -12 gives 220
// Hz.
float Note(float semitones) {
    return 440.0f * std::pow(2.0f, semitones / 12.0f);
}

std::vector<float> Render(const Sound& sound) {
    const auto total = static_cast<std::size_t>(sound.length * kRate);
    std::vector<float> out(total, 0.0f);
    // One generator serves all layers of this call, so two noise layers get different stretches of
    // the sequence, and reordering them changes the result.
    NoiseSource noise;
    for (const Layer& layer : sound.layers) {
        const auto first = static_cast<std::size_t>(layer.start * kRate);
        const auto count = static_cast<std::size_t>(layer.length * kRate);
        double phase = 0;
        float filtered = 0;
        // Filter coefficient for the cutoff: 700 Hz gives about 0.095, a slow follower that dulls
        // the wave. With no cutoff it is 1, and the filter passes its input through unchanged.
        const float alpha =
            layer.lowPassHz > 0 ? 1.0f - std::exp(-static_cast<float>(kTau) * layer.lowPassHz / kRate) : 1.0f;
        // A layer that runs past the end of the sound is cut off there, not allowed to lengthen
        // it.
        for (std::size_t i = 0; i < count && first + i < total; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float u = layer.length > 0 ? t / layer.length : 0;
            // The pitch moves by equal ratios: from 440 to 110 Hz it is 220 Hz halfway. A pitched
            // layer needs a nonzero startHz, since the ratio divides by it.
            const float hz = layer.startHz * std::pow(layer.endHz / layer.startHz, u);
            // Summing the steps keeps the wave continuous while the pitch glides; multiplying the
            // current pitch by the time would make the phase drift from the intended glide.
            phase += static_cast<double>(hz) / kRate;
            float v = Oscillate(layer.wave, phase, noise);
            filtered += alpha * (v - filtered);
            v = filtered;
            float level = t < layer.attack ? t / layer.attack : 1.0f;
            if (layer.decay > 0 && t >= layer.attack) {
                level *= std::exp(-(t - layer.attack) / layer.decay);
            }
            if (layer.tremoloHz > 0) {
                // The wobble only lowers the level, between 1 - tremoloDepth and 1: a depth of 0.4
                // swings it from 0.6 to 1.
                level *= 1.0f - layer.tremoloDepth * 0.5f *
                                    (1.0f + std::sin(static_cast<float>(kTau) * layer.tremoloHz * t));
            }
            // Every layer ends with a 5 ms fade, so none stops on a click.
            const float tail = layer.length - t;
            if (tail < 0.005f) {
                level *= tail / 0.005f;
            }
            out[first + i] += v * level * layer.gain;
        }
    }
    // Fades the last 10 ms of the mix (441 samples) down to exactly zero, which also covers layers
    // cut off by the end. The minimum keeps the index inside a shorter sound.
    const std::size_t fade = std::min<std::size_t>(total, kRate / 100);
    for (std::size_t i = 0; i < fade; ++i) {
        out[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float peak = 0;
    for (const float v : out) {
        peak = std::max(peak, std::fabs(v));
    }
    // Measured after the fade, so the final samples really reach sound.peak. A silent take is left
    // alone, as there is nothing to divide by.
    if (peak > 0) {
        for (float& v : out) {
            v *= sound.peak / peak;
        }
    }
    return out;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping keeps the product within 16 bits. Scaling by 32767 is symmetric, so -1 becomes
        // -32767; 0.5 gives 16383.5 and rounds to 16384.
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return pcm;
}

bool WriteWav(const std::string& file, const std::vector<std::int16_t>& pcm, int rate) {
    std::ofstream out(file, std::ios::binary);
    // Writes the lowest bytes of v first, the little-endian order WAV requires, whatever the
    // host's own byte order.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>(v >> (8 * i) & 0xffu));
        }
    };
    const auto data = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto r = static_cast<std::uint32_t>(rate);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the samples.
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // integer PCM
    put(1, 2);  // mono
    put(r, 4);
    put(r * 2, 4);  // bytes per second
    put(2, 2);      // bytes per frame
    put(16, 2);
    out.write("data", 4);
    put(data, 4);
    for (const std::int16_t s : pcm) {
        put(static_cast<std::uint16_t>(s), 2);
    }
    // Stream errors stick, so a failed open or an earlier failed write also shows here.
    return static_cast<bool>(out);
}

Sound Sequence(std::string name, float bpm, float beats, const std::vector<Track>& tracks, float peak) {
    Sound sound;
    sound.name = std::move(name);
    const float beat = 60.0f / bpm;
    sound.length = beats * beat;
    sound.peak = peak;
    for (const Track& track : tracks) {
        float at = 0;
        // Restarts the note list until the piece is full, so a one-note track becomes a steady
        // pulse. The note lengths must add up to more than zero, or this loop would not end.
        while (at < beats) {
            for (const auto& [semitones, length] : track.notes) {
                if (at >= beats) {
                    break;
                }
                if (semitones > kRest) {
                    Layer layer = track.voice;
                    layer.startHz = Note(semitones);
                    layer.endHz = layer.startHz * track.glide;
                    layer.start = at * beat;
                    // The last note is trimmed to the end of the piece. At 96 beats a minute a
                    // beat is 0.625 s, so a one-beat note held 0.95 sounds for about 0.594 s.
                    layer.length = std::min(length * track.hold, beats - at) * beat;
                    sound.layers.push_back(layer);
                }
                // Advances by the full length, not the held part, and for rests too, so tracks
                // stay in step.
                at += length;
            }
        }
    }
    return sound;
}

bool WriteOggVorbis(const std::string& file, const std::vector<float>& samples, int rate, float quality) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    // Rejects settings the encoder does not support. Only info and the file exist at this point,
    // so only they are released.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        std::fclose(out);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "canopy soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20261224);  // a fixed serial keeps the file the same on every build

    ogg_packet header;
    ogg_packet commentPacket;
    ogg_packet codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    bool ok = true;
    // After the first failed write the remaining ones are skipped, while encoding runs on to the
    // common cleanup.
    auto writePage = [&] {
        ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
                       static_cast<std::size_t>(page.header_len);
        ok = ok && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
                       static_cast<std::size_t>(page.body_len);
    };
    // Flushing forces the three header packets out now, since Vorbis audio must begin on a fresh
    // page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage();
    }

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        // The pass after the last samples gets n = 0: 10000 samples go in as 4096, 4096, 1808,
        // then 0. Writing zero samples tells the encoder that the input has ended.
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                buffer[0][i] = samples[at + i];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // One chunk may complete several blocks or none, so everything ready is drained before
        // more input is given.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page) != 0) {
                        eos = true;
                    }
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything was handed over; flush what is left.
            while (ogg_stream_flush(&stream, &page) != 0) {
                writePage();
            }
            // Ends the loop even if no page carried the end-of-stream mark.
            eos = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing comes first in the condition so that the file is closed even after a failed write,
    // and an error while closing counts as failure too.
    return std::fclose(out) == 0 && ok;
}

}  // namespace canopy::soundgen
