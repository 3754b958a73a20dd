#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay/ReplayFile.h"

namespace canopy {
namespace {

InputEvent Event(InputEvent::Kind kind, Vector2 at = {}, int button = 0, KeyCode key = KeyCode::None,
                 int finger = 0) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.button = button;
    e.key = key;
    e.fingerId = finger;
    return e;
}

// A run with every form a frame and an event can take: the same time as before, whole
// microseconds, a time no microsecond count gives, a new screen size, more events than the frame's
// byte counts, whole and fractional positions (and a step back), touches, keys and a lost focus.
Replay Sample() {
    Replay r;
    r.version = "9.8.7";
    r.seed = 0xdeadbeef;
    r.width = 1080;
    r.height = 2340;
    r.bot = true;
    r.skill = 0.75f;
    r.repeatLevel = true;
    r.start = {12, 345, 6789, 3, 5, true};
    r.frames.push_back({1.0f / 60.0f, 0, 0, {Event(InputEvent::Kind::PointerDown, {100, 200})}});
    r.frames.push_back({1.0f / 60.0f, 0, 0, {Event(InputEvent::Kind::PointerMove, {90, 1900})}});
    r.frames.push_back(
        {QuantizeFrameTime(0.016712f), 0, 0, {Event(InputEvent::Kind::PointerUp, {3.25f, -7.5f})}});
    r.frames.push_back({0.02f, 1280, 720, {Event(InputEvent::Kind::FocusLost)}});
    ReplayFrame busy{0, 0, 0, {}};
    for (int i = 0; i < 40; ++i) {
        busy.events.push_back(
            Event(InputEvent::Kind::TouchMove, {static_cast<float>(i), 5.5f}, 0, KeyCode::None, -i));
    }
    busy.events.push_back(Event(InputEvent::Kind::KeyDown, {}, 0, KeyCode::Escape));
    busy.events.push_back(Event(InputEvent::Kind::KeyUp, {}, 0, KeyCode::P));
    busy.events.push_back(Event(InputEvent::Kind::PointerDown, {0, 0}, 2));
    r.frames.push_back(busy);
    r.frames.push_back({1.0f, 0, 0, {}});
    r.digests.push_back({0, 1, 0, 4, 120, 5, 0, 2, false, true, {-150, 2}, {300, -40}, {0, 0}});
    r.digests.push_back({2, 5, 1, 5, 99999999, 0, 35, 0, true, false, {1, 1}, {2, 2}, {3, 3}});
    return r;
}

void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bot, b.bot);
    EXPECT_EQ(a.repeatLevel, b.repeatLevel);
    EXPECT_EQ(a.skill, b.skill);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.digests, b.digests);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const ReplayFrame& f = a.frames[i];
        const ReplayFrame& g = b.frames[i];
        EXPECT_EQ(f.dt, g.dt);  // bit for bit: a playback takes the very same times
        EXPECT_EQ(f.width, g.width);
        EXPECT_EQ(f.height, g.height);
        ASSERT_EQ(f.events.size(), g.events.size());
        for (std::size_t j = 0; j < f.events.size(); ++j) {
            EXPECT_EQ(f.events[j].kind, g.events[j].kind);
            EXPECT_EQ(f.events[j].button, g.events[j].button);
            EXPECT_EQ(f.events[j].fingerId, g.events[j].fingerId);
            EXPECT_EQ(f.events[j].key, g.events[j].key);
            EXPECT_EQ(f.events[j].position.x, g.events[j].position.x);
            EXPECT_EQ(f.events[j].position.y, g.events[j].position.y);
        }
    }
}

TEST(ReplayFile, WhatIsWrittenReadsBackBitForBit) {
    const Replay r = Sample();
    std::string error;
    const std::string bytes = EncodeReplay(r);
    const auto back = DecodeReplay(bytes, error);
    ASSERT_TRUE(back) << error;
    ExpectSame(r, *back);
    // A frame of the usual kind (the same time, no events) takes one byte.
    Replay longer = r;
    longer.frames.insert(longer.frames.end() - 1, 100, ReplayFrame{0.02f, 0, 0, {}});
    EXPECT_EQ(EncodeReplay(longer).size(), bytes.size() + 100 + 3);  // + the time of the frame after them
}

// A recording keeps its frames encoded as it goes: they read back as they were added, and the file
// made from them is the file made from the whole replay.
TEST(ReplayFile, AFrameTapeReadsBackItsFramesAndEncodesTheSameFile) {
    const Replay r = Sample();
    ReplayFrameTape tape;
    for (const ReplayFrame& f : r.frames) {
        tape.Add(f);
    }
    Replay back = r;
    back.frames = tape.Frames();
    ExpectSame(r, back);
    Replay header = r;
    header.frames.clear();
    EXPECT_EQ(EncodeReplay(header, tape), EncodeReplay(r));
}

TEST(ReplayFile, FrameTimesAreKeptToTheMicrosecond) {
    EXPECT_EQ(QuantizeFrameTime(0.0166667f), 16667 * 1e-6f);
    EXPECT_EQ(QuantizeFrameTime(5.0f), 1.0f);  // a frame never lasts more than a second
    EXPECT_EQ(QuantizeFrameTime(-1.0f), 0.0f);
    EXPECT_EQ(QuantizeFrameTime(QuantizeFrameTime(0.0123456f)), QuantizeFrameTime(0.0123456f));
}

// Every way a file can be wrong ends in a refusal that says why, never in a crash.
TEST(ReplayFile, ABadFileIsRefusedWithItsReason) {
    const std::string good = EncodeReplay(Sample());
    std::string error;
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(DecodeReplay(good.substr(0, n), error)) << "cut to " << n << " bytes";
        EXPECT_FALSE(error.empty());
    }
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    std::string future = good;
    future[4] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"another file", "PNG\x0d\x0a and so on", "not a replay"},
        {"a later format", future, "format 2"},
        {"a damaged byte", flipped, "checksum"},
        {"bytes after the end", good + "x", "checksum"},
        {"too large", std::string(Replay::kMaxBytes + 1, 'C'), "larger than a replay can be"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeReplay(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    }
}

// Values out of range are refused even when the checksum holds (a file written on purpose).
TEST(ReplayFile, ValuesOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        void (*change)(Replay&);
        const char* said;
    } cases[] = {
        {"a tiny screen", [](Replay& r) { r.width = 10; }, "screen size"},
        {"a skill above 1", [](Replay& r) { r.skill = 2; }, "skill"},
        {"a digest past the frames", [](Replay& r) { r.digests.back().frame = 99; }, "digest's frame"},
        {"a duel ending before it began", [](Replay& r) { r.digests.back().started = 6; }, "digest's frame"},
        {"digests out of order", [](Replay& r) { r.digests.front().frame = 5, r.digests.back().frame = 2; },
         "digest's frame"},
        {"a key no keyboard has",
         [](Replay& r) { r.frames[0].events[0] = Event(InputEvent::Kind::KeyDown, {}, 0, KeyCode::Count); },
         "no key"},
        {"a fourth button", [](Replay& r) { r.frames[0].events[0].button = 3; }, "no button"},
        {"an endless position", [](Replay& r) { r.frames[2].events[0].position.x = 1e30f; }, "position"},
    };
    for (const Case& c : cases) {
        Replay r = Sample();
        c.change(r);
        std::string error;
        EXPECT_FALSE(DecodeReplay(EncodeReplay(r), error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, FilesAreWrittenWholeOrNotAtAll) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("replay-file-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "best.cdr").string();
    std::string error;
    ASSERT_TRUE(WriteReplayFile(path, Sample(), error)) << error;
    Replay other = Sample();
    other.seed = 7;
    ASSERT_TRUE(WriteReplayFile(path, other, error)) << error;
    const auto back = ReadReplayFile(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 7u);
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    // A folder that is not there: refused, named, and the old file untouched elsewhere.
    EXPECT_FALSE(WriteReplayFile((dir / "no" / "such.cdr").string(), Sample(), error));
    EXPECT_NE(error.find("such.cdr"), std::string::npos);
    EXPECT_FALSE(ReadReplayFile((dir / "missing.cdr").string(), error));
    EXPECT_NE(error.find("missing.cdr"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace canopy
