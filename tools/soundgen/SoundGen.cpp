// Writes the game's sounds into <out>/sound/: short effects as 16-bit mono WAV, the music loops as
// Ogg Vorbis. Every sound is synthesised from the parameters below; retune them here and rebuild.
// Prints one line per file: name, seconds, peak in dBFS. With a second folder it also writes there
// what a browser downloads: every sound as Ogg Vorbis, encoded from the same samples (the effects
// about a seventh of their WAV size, the music at a lower quality that sounds the same).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Synth.h"

namespace sg = canopy::soundgen;
using sg::Layer;
using sg::Sound;
using sg::Track;
using sg::Wave;

namespace {

constexpr float R = sg::kRest;

// Several effects often sound at once over the music (a head shot on the boss that wins the level:
// three effects and the duel's loop), so every take is scaled down from its own peak by these: the
// loudest moments of a played level stay below full scale. The music sits 6 dB under where it began
// (its peak about 11 dB under an effect's), so every moment of play stands clearly above it.
constexpr float kEffectLevel = 0.75f;
constexpr float kMusicLevel = 0.3f;

// Vorbis qualities (-0.1 to 1): the desktop's music; what the browser gets.
constexpr float kMusicQuality = 0.3f;
constexpr float kWebEffectQuality = 0.4f;
constexpr float kWebMusicQuality = 0.0f;

// Head shots in a row ring higher: run n sounds two semitones above run n - 1.
constexpr int kHeadRunSteps = 5;

std::vector<Sound> Effects() {
    std::vector<Sound> sounds;
    // Button click: a short bright blip.
    sounds.push_back({"Click1",
                      0.07f,
                      0.5f,
                      {{Wave::Sine, 1320, 1180, 0, 0.07f, 0.002f, 0.018f, 1},
                       {Wave::Noise, 0, 0, 0, 0.01f, 0.001f, 0.004f, 0.3f, 6000}}});
    // Bow draw: wood and string creaking up as the bow bends (starts with the press).
    sounds.push_back({"bowdraw",
                      0.55f,
                      0.45f,
                      {{Wave::Saw, 95, 150, 0, 0.55f, 0.06f, 0, 0.6f, 700, 23, 0.7f},
                       {Wave::Noise, 0, 0, 0, 0.55f, 0.1f, 0, 0.35f, 1400, 17, 0.8f}}});
    // Release: the string's twang and the arrow's whoosh.
    sounds.push_back({"bowrelease",
                      0.3f,
                      0.6f,
                      {{Wave::Triangle, 330, 250, 0, 0.25f, 0.002f, 0.06f, 1},
                       {Wave::Square, 165, 150, 0, 0.12f, 0.002f, 0.03f, 0.25f, 1800},
                       {Wave::Noise, 0, 0, 0.01f, 0.28f, 0.03f, 0.08f, 0.5f, 3500}}});
    // Body hit: a dull thud.
    sounds.push_back({"hitbody",
                      0.3f,
                      0.75f,
                      {{Wave::Sine, 150, 55, 0, 0.3f, 0.002f, 0.08f, 1},
                       {Wave::Noise, 0, 0, 0, 0.08f, 0.001f, 0.025f, 0.6f, 900}}});
    // Head hits: a thock and a ringing ding, higher with each head shot of a run.
    for (int step = 1; step <= kHeadRunSteps; ++step) {
        const float ding = sg::Note(7.0f + 2.0f * static_cast<float>(step - 1));  // E5 upwards
        sounds.push_back({"hithead" + std::to_string(step),
                          0.55f,
                          0.75f,
                          {{Wave::Sine, 220, 80, 0, 0.12f, 0.001f, 0.035f, 0.9f},
                           {Wave::Noise, 0, 0, 0, 0.04f, 0.001f, 0.012f, 0.5f, 5000},
                           {Wave::Sine, ding, ding, 0.01f, 0.54f, 0.003f, 0.16f, 0.6f},
                           {Wave::Sine, ding * 2.01f, ding * 2.01f, 0.01f, 0.3f, 0.003f, 0.07f, 0.25f},
                           {Wave::Triangle, ding * 3, ding * 3, 0.01f, 0.2f, 0.002f, 0.04f, 0.1f}}});
    }
    // Boss arrival: a low falling horn over a rumble.
    sounds.push_back({"bossarrive",
                      1.3f,
                      0.7f,
                      {{Wave::Saw, 110, 82, 0, 1.3f, 0.08f, 0.6f, 0.8f, 900},
                       {Wave::Saw, 165, 123, 0, 1.3f, 0.08f, 0.6f, 0.5f, 900},
                       {Wave::Noise, 0, 0, 0, 1.2f, 0.2f, 0.5f, 0.7f, 250},
                       {Wave::Sine, 55, 41, 0, 1.3f, 0.05f, 0.7f, 0.8f}}});
    // Boss hit: a heavy clang.
    sounds.push_back({"bosshit",
                      0.5f,
                      0.75f,
                      {{Wave::Sine, 140, 60, 0, 0.25f, 0.001f, 0.07f, 1},
                       {Wave::Square, 196, 190, 0, 0.45f, 0.001f, 0.12f, 0.35f, 2500},
                       {Wave::Sine, 523, 520, 0, 0.5f, 0.001f, 0.15f, 0.4f},
                       {Wave::Sine, 785, 780, 0, 0.4f, 0.001f, 0.09f, 0.25f},
                       {Wave::Noise, 0, 0, 0, 0.06f, 0.001f, 0.02f, 0.5f, 3000}}});
    // Level won: a rising major arpeggio with a held top.
    {
        Sound win{"win", 1.4f, 0.7f, {}};
        const float notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
        for (int i = 0; i < 4; ++i) {
            const float hz = sg::Note(notes[i]);
            const float at = 0.13f * static_cast<float>(i);
            const float length = i == 3 ? 1.4f - at : 0.45f;
            win.layers.push_back({Wave::Triangle, hz, hz, at, length, 0.005f, i == 3 ? 0.4f : 0.15f, 1});
            win.layers.push_back({Wave::Sine, hz * 2, hz * 2, at, length, 0.005f, 0.1f, 0.3f});
        }
        sounds.push_back(win);
    }
    // The hero is hit: a blow and a falling groan.
    sounds.push_back({"herohit",
                      1.0f,
                      0.7f,
                      {{Wave::Noise, 0, 0, 0, 0.1f, 0.001f, 0.03f, 0.8f, 1500},
                       {Wave::Sine, 160, 60, 0, 0.25f, 0.001f, 0.08f, 0.8f},
                       {Wave::Saw, 392, 110, 0.05f, 0.95f, 0.02f, 0.45f, 0.6f, 1200, 6, 0.4f}}});
    // A draw let go without a shot: the string eased back, a soft falling creak.
    sounds.push_back({"drawcancel",
                      0.22f,
                      0.4f,
                      {{Wave::Triangle, 190, 120, 0, 0.2f, 0.004f, 0.07f, 1, 1200},
                       {Wave::Noise, 0, 0, 0, 0.15f, 0.01f, 0.05f, 0.3f, 900}}});
    // A free miss (before the level's first hit): the arrow whiffs past, a falling airy whoosh.
    sounds.push_back({"missfree",
                      0.45f,
                      0.45f,
                      {{Wave::Noise, 0, 0, 0, 0.42f, 0.06f, 0.14f, 1, 2600, 9, 0.5f},
                       {Wave::Sine, 620, 240, 0, 0.4f, 0.03f, 0.14f, 0.35f}}});
    // A fatal miss: the whoosh, then a low falling buzz that says the run is over.
    sounds.push_back({"missfatal",
                      0.8f,
                      0.6f,
                      {{Wave::Noise, 0, 0, 0, 0.35f, 0.04f, 0.12f, 0.7f, 2600},
                       {Wave::Saw, 233, 110, 0.12f, 0.66f, 0.02f, 0.3f, 0.9f, 900},
                       {Wave::Saw, 220, 104, 0.12f, 0.66f, 0.02f, 0.3f, 0.6f, 700}}});
    // The enemy draws in answer: a deep creak under a rising, trembling string.
    sounds.push_back({"enemydraw",
                      1.0f,
                      0.6f,
                      {{Wave::Saw, 60, 95, 0, 1.0f, 0.15f, 0, 0.7f, 500, 19, 0.7f},
                       {Wave::Noise, 0, 0, 0, 0.95f, 0.2f, 0, 0.3f, 800, 13, 0.8f},
                       {Wave::Sine, 330, 494, 0.1f, 0.9f, 0.3f, 0, 0.35f, 0, 11, 0.5f}}});
    // The enemy's arrow leaves: a heavy twang and a long whistling flight.
    sounds.push_back({"enemyrelease",
                      0.9f,
                      0.7f,
                      {{Wave::Triangle, 196, 150, 0, 0.3f, 0.002f, 0.09f, 1},
                       {Wave::Square, 98, 92, 0, 0.15f, 0.002f, 0.04f, 0.3f, 1400},
                       {Wave::Noise, 0, 0, 0.02f, 0.85f, 0.08f, 0.35f, 0.6f, 3000},
                       {Wave::Sine, 1400, 900, 0.05f, 0.8f, 0.1f, 0.35f, 0.25f}}});
    // Play begins (the first aim of a level): two quick rising notes of a horn.
    sounds.push_back({"levelstart",
                      0.5f,
                      0.5f,
                      {{Wave::Saw, sg::Note(-7), sg::Note(-7), 0, 0.16f, 0.01f, 0.1f, 0.8f, 1600},
                       {Wave::Saw, sg::Note(0), sg::Note(0), 0.14f, 0.36f, 0.01f, 0.18f, 0.8f, 1800},
                       {Wave::Sine, sg::Note(-19), sg::Note(-19), 0, 0.5f, 0.01f, 0.2f, 0.5f}}});
    // The LEVEL CLEARED banner: a bright bell pair.
    sounds.push_back(
        {"cleared",
         0.9f,
         0.6f,
         {{Wave::Sine, sg::Note(15), sg::Note(15), 0, 0.85f, 0.002f, 0.3f, 1},
          {Wave::Sine, sg::Note(22), sg::Note(22), 0.08f, 0.8f, 0.002f, 0.3f, 0.8f},
          {Wave::Sine, sg::Note(27) * 1.003f, sg::Note(27) * 1.003f, 0.08f, 0.6f, 0.002f, 0.12f, 0.3f}}});
    // The game-over card: a slow falling minor line (A4 F4 D4).
    {
        Sound over{"gameover", 1.3f, 0.6f, {}};
        const float notes[] = {0, -4, -7};
        for (int i = 0; i < 3; ++i) {
            const float hz = sg::Note(notes[i]);
            const float at = 0.22f * static_cast<float>(i);
            const float length = i == 2 ? 1.3f - at : 0.3f;
            over.layers.push_back({Wave::Triangle, hz, hz, at, length, 0.01f, i == 2 ? 0.45f : 0.15f, 1});
            over.layers.push_back({Wave::Sine, hz / 2, hz / 2, at, length, 0.01f, 0.2f, 0.4f});
        }
        sounds.push_back(over);
    }
    // NEW BEST on the card: a quick bright fanfare (G5 C6 E6 G6) with a shimmer.
    {
        Sound best{"newbest", 1.0f, 0.65f, {}};
        const float notes[] = {10, 15, 19, 22};
        for (int i = 0; i < 4; ++i) {
            const float hz = sg::Note(notes[i]);
            const float at = 0.08f * static_cast<float>(i);
            const float length = i == 3 ? 1.0f - at : 0.2f;
            best.layers.push_back(
                {Wave::Square, hz, hz, at, length, 0.004f, i == 3 ? 0.3f : 0.08f, 0.5f, 4000});
            best.layers.push_back({Wave::Sine, hz * 2, hz * 2, at, length, 0.004f, 0.1f, 0.3f});
        }
        sounds.push_back(best);
    }
    // The pause card: two soft notes falling; closing it, the same rising.
    sounds.push_back({"pause",
                      0.25f,
                      0.4f,
                      {{Wave::Sine, sg::Note(7), sg::Note(7), 0, 0.1f, 0.003f, 0.04f, 1},
                       {Wave::Sine, sg::Note(0), sg::Note(0), 0.09f, 0.16f, 0.003f, 0.06f, 1}}});
    sounds.push_back({"resume",
                      0.25f,
                      0.4f,
                      {{Wave::Sine, sg::Note(0), sg::Note(0), 0, 0.1f, 0.003f, 0.04f, 1},
                       {Wave::Sine, sg::Note(7), sg::Note(7), 0.09f, 0.16f, 0.003f, 0.06f, 1}}});
    return sounds;
}

Track Line(Layer voice, std::vector<std::pair<float, float>> notes, float glide = 1, float hold = 0.95f) {
    return Track{voice, glide, hold, std::move(notes)};
}

std::vector<Sound> Music() {
    std::vector<Sound> pieces;
    // Main view: calm, 96 beats a minute, Am - C - F - G, 32 beats (20 s) looping.
    {
        const Layer lead{Wave::Triangle, 1, 1, 0, 0, 0.01f, 0.45f, 0.5f, 3000};
        const Layer bass{Wave::Sine, 1, 1, 0, 0, 0.01f, 0.6f, 0.55f};
        const Layer pad{Wave::Saw, 1, 1, 0, 0, 0.4f, 0, 0.07f, 700};
        std::vector<Track> tracks{
            Line(lead, {{7, 1}, {10, 1}, {12, 2}, {10, 1}, {7, 1}, {5, 2}, {3, 1}, {5, 1},
                        {7, 1}, {10, 1}, {7, 3},  {R, 1},  {0, 1}, {3, 1}, {5, 2}, {7, 1},
                        {5, 1}, {3, 2},  {0, 1},  {-2, 1}, {0, 2}, {R, 4}}),
            Line(bass, {{-24, 2},
                        {-17, 2},
                        {-24, 2},
                        {-17, 2},
                        {-21, 2},
                        {-14, 2},
                        {-21, 2},
                        {-14, 2},
                        {-28, 2},
                        {-21, 2},
                        {-28, 2},
                        {-21, 2},
                        {-26, 2},
                        {-19, 2},
                        {-26, 2},
                        {-19, 2}}),
            Line(pad, {{-12, 8}, {-9, 8}, {-16, 8}, {-14, 8}}, 1, 1),
            Line(pad, {{-9, 8}, {-5, 8}, {-12, 8}, {-10, 8}}, 1, 1),
            Line(pad, {{-5, 8}, {-2, 8}, {-9, 8}, {-7, 8}}, 1, 1)};
        pieces.push_back(sg::Sequence("music_main", 96, 32, tracks, 0.5f));
    }
    // The duel: tense, 128 beats a minute in D minor, a driving bass, 32 beats (15 s) looping.
    {
        const Layer lead{Wave::Square, 1, 1, 0, 0, 0.005f, 0.25f, 0.22f, 1800};
        const Layer bass{Wave::Saw, 1, 1, 0, 0, 0.004f, 0.12f, 0.5f, 500};
        const Layer kick{Wave::Sine, 1, 1, 0, 0, 0.001f, 0.09f, 0.9f};
        const Layer hat{Wave::Noise, 0, 0, 0, 0, 0.001f, 0.02f, 0.18f, 9000};
        std::vector<std::pair<float, float>> bassNotes;
        for (const float root : {-31.0f, -31.0f, -35.0f, -33.0f}) {  // D D Bb C
            for (int i = 0; i < 16; ++i) {
                bassNotes.push_back({root + (i % 4 == 2 ? 12.0f : 0.0f), 0.5f});
            }
        }
        std::vector<Track> tracks{
            Line(lead, {{5, .5f},  {7, .5f},  {8, 1},  {7, .5f},  {5, .5f}, {3, 1}, {5, 2}, {R, 2},
                        {8, .5f},  {10, .5f}, {12, 1}, {10, .5f}, {8, .5f}, {7, 1}, {5, 2}, {R, 2},
                        {5, .5f},  {7, .5f},  {8, 1},  {7, .5f},  {5, .5f}, {3, 1}, {5, 2}, {R, 2},
                        {12, .5f}, {10, .5f}, {8, 1},  {7, 1},    {4, 1},   {5, 2}, {R, 2}}),
            Line(bass, bassNotes, 1, 0.8f), Line(kick, {{-21, 1}}, 0.35f, 0.5f),
            Line(hat, {{R, 0.5f}, {0, 0.5f}}, 1, 0.3f)};
        pieces.push_back(sg::Sequence("music_duel", 128, 32, tracks, 0.5f));
    }
    return pieces;
}

float PeakDb(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (const std::int16_t s : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak == 0 ? -120.0f : 20.0f * std::log10(static_cast<float>(peak) / 32767.0f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_ASSET_DIR [WEB_SOUND_DIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sound";
    std::filesystem::create_directories(dir);
    std::filesystem::path web;
    if (argc == 3) {
        web = argv[2];
        std::filesystem::create_directories(web);
    }
    const auto writeOgg = [](const std::filesystem::path& file, const std::vector<float>& samples,
                             float quality) {
        if (!sg::WriteOggVorbis(file.string(), samples, sg::kRate, quality)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
            return false;
        }
        return true;
    };
    for (Sound sound : Effects()) {
        sound.peak *= kEffectLevel;
        const auto samples = sg::Render(sound);
        const auto pcm = sg::ToPcm16(samples);
        const std::string file = (dir / (sound.name + ".wav")).string();
        if (!sg::WriteWav(file, pcm, sg::kRate)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
        if (!web.empty() && !writeOgg(web / (sound.name + ".ogg"), samples, kWebEffectQuality)) {
            return 1;
        }
        std::printf("%-12s %6.2f s  peak %6.1f dBFS\n", sound.name.c_str(), sound.length, PeakDb(pcm));
    }
    for (Sound piece : Music()) {
        piece.peak *= kMusicLevel;
        const auto samples = sg::Render(piece);
        if (!writeOgg(dir / (piece.name + ".ogg"), samples, kMusicQuality) ||
            (!web.empty() && !writeOgg(web / (piece.name + ".ogg"), samples, kWebMusicQuality))) {
            return 1;
        }
        std::printf("%-12s %6.2f s  peak %6.1f dBFS (before encoding)\n", piece.name.c_str(), piece.length,
                    PeakDb(sg::ToPcm16(samples)));
    }
    return 0;
}
