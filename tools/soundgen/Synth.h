#pragma once
// A small additive synthesiser for the game's sounds: layers of oscillators (sine, triangle, square,
// saw, noise) with a pitch glide, an attack/decay envelope, an optional one-pole low-pass and
// tremolo, mixed into one mono take and normalised to a peak. Deterministic: the noise is a fixed
// sequence, so the same parameters always give the same file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace canopy::soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    float startHz = 440;    // pitch at the layer's start (noise: ignored)
    float endHz = 440;      // pitch at its end; the glide is exponential
    float start = 0;        // seconds into the sound
    float length = 0.2f;    // seconds
    float attack = 0.005f;  // seconds to full level
    float decay = 0;        // seconds for the level to fall to 1/e after the attack; 0 = hold
    float gain = 1;         // relative level before normalising
    float lowPassHz = 0;    // one-pole low-pass on the layer; 0 = none
    float tremoloHz = 0;    // level wobble; 0 = none
    float tremoloDepth = 0;
};

struct Sound {
    std::string name;     // file name without extension, under sound/
    float length = 0.5f;  // seconds; a short fade at the end keeps it from clicking
    float peak = 0.7f;    // the take is scaled so its largest sample is this (1 = full scale)
    std::vector<Layer> layers;
};

constexpr int kRate = 44100;

// A line of notes played with one layer's settings; the notes repeat until the piece ends.
constexpr float kRest = -1000;  // a note of this pitch is silence
struct Track {
    Layer voice;                                 // wave, envelope, filter and gain of every note
    float glide = 1;                             // each note ends at this multiple of its pitch
    float hold = 0.95f;                          // part of its length a note sounds
    std::vector<std::pair<float, float>> notes;  // (semitones from A4 or kRest, length in beats)
};
// The tracks laid out at `bpm` for `beats` beats.
Sound Sequence(std::string name, float bpm, float beats, const std::vector<Track>& tracks, float peak);

// Renders the sound as mono samples at kRate, normalised to its peak.
std::vector<float> Render(const Sound& sound);
// Float samples (-1 to 1) to 16-bit, rounding.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);
// Writes mono 16-bit samples as a RIFF WAV file.
bool WriteWav(const std::string& file, const std::vector<std::int16_t>& pcm, int rate);
// Encodes mono samples as Ogg Vorbis (quality -0.1 to 1); false on failure.
bool WriteOggVorbis(const std::string& file, const std::vector<float>& samples, int rate, float quality);
// The pitch `semitones` away from A4 (440 Hz).
float Note(float semitones);

}  // namespace canopy::soundgen
