#pragma once
// A recorded run: everything a run read from outside the game's own seeded random source and fixed
// physics steps, so that playing its frames back through the same input seam plays the same run.
// Each frame holds the real time it lasted, the input events the game applied at its start (pointer,
// touches, the keys that act, focus lost) and a change of the screen's size; each duel that ended holds
// a digest of its state, so a playback that goes its own way is found at the duel where it starts.
//
// The file (binary, little-endian; all counts bounded, see the limits below):
//   "CDRP", format version (1 byte), the build's version (1 byte length, text), seed (u32), screen
//   width and height (u16 each), flags (1 byte: bit 0 the bot played, bit 1 each duel
//   repeated the run's first level, bit 2 reduced motion was set), the bot's skill (f32), the
//   progress the run started from (varints: level reached, score, best score, head-shot run, tips
//   seen), the frames (varint count, then each frame), the digests (varint count, then each), and an
//   FNV-1a checksum (u32) of every byte before it.
//   A frame: one byte (bits 0-1 how its time is told: 0 as the frame before, 1 whole microseconds
//   as a varint, 2 an f32; bit 2 a new screen size follows as two u16; bits 3-7 the number of
//   events, 31 meaning a varint of the rest follows), then the events. An event: one byte (bits 0-3
//   its kind, bit 4 its position is whole pixels told as varint steps from the event before, else
//   two f32), then for pointer events the button (1 byte), for touches the finger (zigzag varint),
//   for keys the key (1 byte), then the position for pointer and touch events.
//   A digest: the frames its duel began and ended in (varints), how the duel ended (1 byte: 0 won, 1 lost, 2
//   left), the level, score, kills, boss damage and head-shot run (varints), flags (1 byte: bit 0 the boss,
//   bit 1 a new best), and the hero's, the enemy's and the world's scroll positions in hundredths of a
//   unit (zigzag varints, x then y).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"

namespace canopy {

struct ReplayFrame {
    float dt = 0;
    int width = 0;  // a new screen size from this frame on; 0: unchanged
    int height = 0;
    std::vector<InputEvent> events;
};

// Positions in hundredths of a world unit.
struct ReplayPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ReplayPoint&) const = default;
};

struct ReplayDigest {
    int started = 0;  // the frame (counted from 0) during which play on the duel began
    int frame = 0;    // the frame during which the duel ended
    int end = 0;      // 0 won, 1 lost, 2 left
    int level = 0;
    int score = 0;
    int kills = 0;
    int bossDamage = 0;
    int headRun = 0;
    bool boss = false;
    bool newBest = false;
    ReplayPoint hero;
    ReplayPoint enemy;
    ReplayPoint world;  // the scroll of the world (the forest and the enemies move, the camera stays)
    bool operator==(const ReplayDigest&) const = default;
};

// The stored progress a run starts from (it decides the level and the tips shown).
struct ReplayStart {
    int achieveLevel = 1;
    int score = 0;
    int maxScore = 0;
    int headRun = 0;
    int tipsSeen = 0;
    bool reducedMotion = false;  // the setting that leaves out slow motion
    bool operator==(const ReplayStart&) const = default;
};

struct Replay {
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxBytes = 8u << 20;  // 8 MiB: hours of play
    static constexpr int kMaxFrames = 4'000'000;        // over 18 hours at 60 frames a second
    static constexpr int kMaxEventsPerFrame = 512;
    static constexpr int kMaxDigests = 100'000;
    static constexpr int kMaxSize = 8192;  // screen pixels each way
    static constexpr float kMaxFrameTime = 1.0f;

    std::string version;
    std::uint32_t seed = 1;
    int width = 720;
    int height = 1280;
    bool bot = false;
    float skill = 0;
    bool repeatLevel = false;  // every duel was played at the run's first level again
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayDigest> digests;
};

// Frames kept as the file keeps them, appended one at a time: a recording holds hours of play in a
// few bytes a frame, and adding a frame costs no allocation beyond the growth of one buffer.
class ReplayFrameTape {
public:
    void Add(const ReplayFrame& frame);
    [[nodiscard]] int size() const { return count_; }
    [[nodiscard]] std::size_t bytes() const { return bytes_.size(); }
    // The frames read back.
    [[nodiscard]] std::vector<ReplayFrame> Frames() const;
    [[nodiscard]] const std::string& encoded() const { return bytes_; }

private:
    std::string bytes_;
    int count_ = 0;
    float lastDt_ = 0;
    Vector2 lastPosition_;
};

// The frame time as a replay keeps it: whole microseconds (what a window's clock tells anyway), so
// that it is stored in two or three bytes and read back the same everywhere.
float QuantizeFrameTime(float seconds);

std::string EncodeReplay(const Replay& replay);
// The replay `header` (its own frames left out) with the frames of `tape`.
std::string EncodeReplay(const Replay& header, const ReplayFrameTape& tape);
// Reads a replay; nullopt with `error` saying what is wrong (never throws on bad bytes).
std::optional<Replay> DecodeReplay(std::string_view bytes, std::string& error);

// Reads the file at `path` (at most kMaxBytes); nullopt with `error` naming the file and the fault.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);
// Writes the replay to `path` through a file beside it renamed over it, so a crash leaves the old
// file or the new one, never half of one. False with `error` when it cannot.
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string& error);
// The same with the replay's bytes already encoded.
bool WriteReplayBytes(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace canopy
