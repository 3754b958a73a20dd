/*
 * Packs a recorded run into a compact, checksummed byte string and back, and moves such strings to
 * and from disk. WriteFrame appends frames one at a time to a tape, which EncodeReplay sets
 * between the header and the digests before closing with a checksum. DecodeReplay walks the same
 * fields in the same order and refuses values out of range, so a change to one side needs its
 * match on the other. Frame times and positions may be stored relative to the previous ones, so
 * frames can only be read in order from the first.
 */
#include "app/replay/ReplayFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace canopy {

namespace {

constexpr char kMagic[4] = {'C', 'D', 'R', 'P'};
// Longer versions are cut to this by EncodeReplay and refused by DecodeReplay; it also has to fit
// the single length byte.
constexpr std::size_t kMaxVersion = 64;
// The largest value of the five bits a frame's head byte has for the count. It doubles as the mark
// that a varint with the rest follows, so 30 events fit inline while 31 already need the extra
// number.
constexpr int kEventCountInline = 31;
// Kinds above this one are refused on reading, and the kind has four bits in the file. A kind
// added after FocusLost is unreadable until this constant follows it.
constexpr int kLastKind = static_cast<int>(InputEvent::Kind::FocusLost);
constexpr int kMaxCount = 1'000'000'000;  // any counted value of the file (score, level, frame)

// The values are part of the file format: they are the low two bits of a frame's head byte. The
// fourth value, 3, is refused by ReadFrame.
enum TimeForm { kSameTime = 0, kMicroseconds = 1, kRawTime = 2 };

// The 32-bit FNV-1a hash. The cast to unsigned char matters: where char is signed, a byte such as
// 0x80 would otherwise be sign-extended and flip the upper bits too.
std::uint32_t Fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// This and the two tests below decide which fields follow an event's kind byte. ReadFrame and
// WriteFrame both branch on them, so changing one changes the file layout.
bool IsPointer(InputEvent::Kind k) {
    return k == InputEvent::Kind::PointerDown || k == InputEvent::Kind::PointerMove ||
           k == InputEvent::Kind::PointerUp;
}
bool IsTouch(InputEvent::Kind k) {
    return k == InputEvent::Kind::TouchDown || k == InputEvent::Kind::TouchMove ||
           k == InputEvent::Kind::TouchUp || k == InputEvent::Kind::TouchCancel;
}
bool IsKey(InputEvent::Kind k) {
    return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp;
}

// A whole number of pixels that a varint step carries exactly.
bool Whole(float v) {
    // Floats hold every whole number up to 16,777,216 exactly, so below a million adding a whole
    // step to a whole position loses nothing.
    return std::isfinite(v) && std::fabs(v) < 1e6f && std::nearbyint(v) == v;
}

// Appends to its own string or, given one, straight to the caller's, which must then outlive the
// writer. Numbers of fixed size go low byte first: U32 of 0x12345678 gives 78 56 34 12.
class Writer {
public:
    Writer() : out_(own_) {}
    explicit Writer(std::string& into) : out_(into) {}
    void U8(unsigned v) { out_.push_back(static_cast<char>(v & 0xffu)); }
    void U16(unsigned v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xffffu);
        U16(v >> 16);
    }
    void F32(float v) {
        std::uint32_t bits = 0;
        // Copying the bits keeps the float exact, which a replay needs to repeat the same frame
        // times.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
    // 0x02: its low seven bits are 44, marked with 0x80, and 300 >> 7 is 2.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<unsigned>(v & 0x7f) | 0x80u);
            v >>= 7;
        }
        U8(static_cast<unsigned>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. A plain cast of -1 would take ten bytes.
    void Zig(std::int64_t v) {
        Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    std::string& bytes() { return out_; }

private:
    std::string own_;
    std::string& out_;
};

// Reads what Writer wrote from a view, so the bytes must outlive it. Each read returns false on
// failure and leaves its reason in error(), which lets callers chain reads with || and stop at the
// first bad one.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U8(unsigned& v) {
        if (at_ >= in_.size()) {
            return Fail("the file ends early");
        }
        v = static_cast<unsigned char>(in_[at_++]);
        return true;
    }
    bool U16(unsigned& v) {
        unsigned lo = 0;
        unsigned hi = 0;
        if (!U8(lo) || !U8(hi)) {
            return false;
        }
        v = lo | (hi << 8);
        return true;
    }
    bool U32(std::uint32_t& v) {
        unsigned lo = 0;
        unsigned hi = 0;
        if (!U16(lo) || !U16(hi)) {
            return false;
        }
        v = lo | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!U32(bits)) {
            return false;
        }
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    bool Var(std::uint64_t& v) {
        v = 0;
        // Shifts run from 0 to 63, ten bytes in all. A tenth byte that still asks for more ends
        // the loop and is refused, so damaged input cannot keep it going.
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned b = 0;
            if (!U8(b)) {
                return false;
            }
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                return true;
            }
        }
        return Fail("a number runs on past 64 bits");
    }
    // A count or value from 0 to `most`, `what` naming it in the error.
    bool Count(int& v, int most, const char* what) {
        std::uint64_t raw = 0;
        if (!Var(raw)) {
            return false;
        }
        // Compared in 64 bits before narrowing; otherwise 4294967301 would pass as 5 after the
        // cast to int.
        if (raw > static_cast<std::uint64_t>(most)) {
            return Fail(std::string(what) + " is out of range (" + std::to_string(raw) + ", at most " +
                        std::to_string(most) + ")");
        }
        v = static_cast<int>(raw);
        return true;
    }
    bool Zig(int& v, int most, const char* what) {
        std::uint64_t raw = 0;
        if (!Var(raw)) {
            return false;
        }
        // Undoes Writer::Zig: the low bit becomes a mask of all zeros or all ones. For raw 3, raw
        // >> 1 is 1 and the mask is all ones, which gives -2.
        const auto value = static_cast<std::int64_t>((raw >> 1) ^ (~(raw & 1) + 1));
        if (value > most || value < -static_cast<std::int64_t>(most)) {
            return Fail(std::string(what) + " is out of range");
        }
        v = static_cast<int>(value);
        return true;
    }
    // Keeps the first reason only, since later failures are usually its consequences. It returns
    // false so that a check can fail and return in one statement.
    bool Fail(std::string why) {
        if (error_.empty()) {
            error_ = std::move(why) + " (at byte " + std::to_string(at_) + ")";
        }
        return false;
    }
    [[nodiscard]] std::size_t at() const { return at_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::string_view in_;
    std::size_t at_ = 0;
    std::string error_;
};

void WritePoint(Writer& w, ReplayPoint p) {
    w.Zig(p.x);
    w.Zig(p.y);
}

bool ReadPoint(Reader& r, ReplayPoint& p) {
    return r.Zig(p.x, kMaxCount, "a position") && r.Zig(p.y, kMaxCount, "a position");
}

// Reads one frame as WriteFrame laid it out. lastDt and lastPosition carry over from frame to
// frame and must start as they did for the writer. On failure the frame may be partly filled, so
// it is not to be used.
bool ReadFrame(Reader& r, ReplayFrame& f, float& lastDt, Vector2& lastPosition) {
    unsigned head = 0;
    if (!r.U8(head)) {
        return false;
    }
    // The head byte holds the time's form in bits 0 and 1, a new screen size in bit 2 and the
    // event count above. 0x15 means a time in microseconds, a size and two events.
    const unsigned form = head & 3u;
    if (form == kSameTime) {
        f.dt = lastDt;
    } else if (form == kMicroseconds) {
        int us = 0;
        if (!r.Count(us, static_cast<int>(Replay::kMaxFrameTime * 1e6f), "a frame's time")) {
            return false;
        }
        f.dt = static_cast<float>(us) * 1e-6f;
    } else if (form == kRawTime) {
        if (!r.F32(f.dt)) {
            return false;
        }
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(f.dt >= 0 && f.dt <= Replay::kMaxFrameTime)) {
            return r.Fail("a frame's time is not from 0 to 1 s");
        }
    } else {
        return r.Fail("a frame's time has an unknown form");
    }
    lastDt = f.dt;
    if ((head & 4u) != 0) {
        unsigned w = 0;
        unsigned h = 0;
        if (!r.U16(w) || !r.U16(h)) {
            return false;
        }
        if (w < 1 || h < 1 || w > Replay::kMaxSize || h > Replay::kMaxSize) {
            return r.Fail("a screen size is out of range");
        }
        f.width = static_cast<int>(w);
        f.height = static_cast<int>(h);
    }
    int count = static_cast<int>(head >> 3);
    if (count == kEventCountInline) {
        int more = 0;
        // The limit is reduced by the 31 already counted, so the sum stays within
        // kMaxEventsPerFrame before memory is set aside. A frame of 40 events stores 31 in the
        // head and 9 here.
        if (!r.Count(more, Replay::kMaxEventsPerFrame - kEventCountInline, "a frame's event count")) {
            return false;
        }
        count += more;
    }
    f.events.resize(static_cast<std::size_t>(count));
    for (InputEvent& e : f.events) {
        unsigned kind = 0;
        if (!r.U8(kind)) {
            return false;
        }
        // The low four bits are the kind and bit 4 says that the position is a step from the last
        // one; the top three bits must be zero.
        if ((kind & 0x0fu) > kLastKind || (kind & 0xe0u) != 0) {
            return r.Fail("an input event of an unknown kind");
        }
        e.kind = static_cast<InputEvent::Kind>(kind & 0x0fu);
        if (IsPointer(e.kind)) {
            unsigned button = 0;
            if (!r.U8(button)) {
                return false;
            }
            if (button >= InputFrameState::kButtons) {
                return r.Fail("a pointer event names no button");
            }
            e.button = static_cast<int>(button);
        } else if (IsTouch(e.kind)) {
            if (!r.Zig(e.fingerId, kMaxCount, "a finger")) {
                return false;
            }
        } else if (IsKey(e.kind)) {
            unsigned key = 0;
            if (!r.U8(key)) {
                return false;
            }
            if (key == 0 || key >= static_cast<unsigned>(KeyCode::Count)) {
                return r.Fail("a key event names no key");
            }
            e.key = static_cast<KeyCode>(key);
        } else if ((kind & 0x10u) != 0) {
            return r.Fail("a focus event has a position");
        }
        if (IsPointer(e.kind) || IsTouch(e.kind)) {
            if ((kind & 0x10u) != 0) {
                int dx = 0;
                int dy = 0;
                // WriteFrame's steps stay under a million. This wider limit only keeps the numbers
                // sane, and the position they lead to is checked below. From (100, 200), the step
                // (-3, 5) gives (97, 205).
                if (!r.Zig(dx, 2'000'000, "a pointer step") || !r.Zig(dy, 2'000'000, "a pointer step")) {
                    return false;
                }
                e.position = {lastPosition.x + static_cast<float>(dx),
                              lastPosition.y + static_cast<float>(dy)};
                if (!Whole(e.position.x) || !Whole(e.position.y)) {
                    return r.Fail("a pointer position is out of range");
                }
            } else if (!r.F32(e.position.x) || !r.F32(e.position.y)) {
                return false;
            } else if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) ||
                       std::fabs(e.position.x) > 1e6f || std::fabs(e.position.y) > 1e6f) {
                return r.Fail("a pointer position is out of range");
            }
            // The mouse and all fingers share one last position, so with two fingers down a step
            // may lead from one finger to the other. WriteFrame updates it at the same point.
            lastPosition = e.position;
        }
    }
    return true;
}

// Picks the shortest form that gives the exact values back. Nothing is checked for range here: a
// frame time ReadFrame would refuse is still written, in raw form.
void WriteFrame(Writer& w, const ReplayFrame& f, float& lastDt, Vector2& lastPosition) {
    unsigned head = kRawTime;
    const auto us = std::lround(static_cast<double>(f.dt) * 1e6);
    if (f.dt == lastDt) {
        head = kSameTime;
    } else if (f.dt >= 0 && f.dt <= Replay::kMaxFrameTime && static_cast<float>(us) * 1e-6f == f.dt) {
        head = kMicroseconds;
    }
    if (f.width > 0 && f.height > 0) {
        head |= 4u;
    }
    const int count = static_cast<int>(f.events.size());
    head |= static_cast<unsigned>(std::min(count, kEventCountInline)) << 3;
    w.U8(head);
    if ((head & 3u) == kMicroseconds) {
        w.Var(static_cast<std::uint64_t>(us));
    } else if ((head & 3u) == kRawTime) {
        w.F32(f.dt);
    }
    lastDt = f.dt;
    if ((head & 4u) != 0) {
        w.U16(static_cast<unsigned>(f.width));
        w.U16(static_cast<unsigned>(f.height));
    }
    if (count >= kEventCountInline) {
        w.Var(static_cast<std::uint64_t>(count - kEventCountInline));
    }
    for (const InputEvent& e : f.events) {
        const bool positioned = IsPointer(e.kind) || IsTouch(e.kind);
        // The differences are tested as well as the positions: from a last position of 0.5 to 3
        // the step is 2.5, which a whole number cannot carry, so the floats are written raw.
        const bool whole = positioned && Whole(e.position.x) && Whole(e.position.y) &&
                           Whole(e.position.x - lastPosition.x) && Whole(e.position.y - lastPosition.y);
        w.U8(static_cast<unsigned>(e.kind) | (whole ? 0x10u : 0u));
        if (IsPointer(e.kind)) {
            w.U8(static_cast<unsigned>(e.button));
        } else if (IsTouch(e.kind)) {
            w.Zig(e.fingerId);
        } else if (IsKey(e.kind)) {
            w.U8(static_cast<unsigned>(e.key));
        }
        if (positioned) {
            if (whole) {
                w.Zig(std::lround(e.position.x - lastPosition.x));
                w.Zig(std::lround(e.position.y - lastPosition.y));
            } else {
                w.F32(e.position.x);
                w.F32(e.position.y);
            }
            lastPosition = e.position;
        }
    }
}

}  // namespace

// Writes straight into bytes_, carrying the last time and position on from the previous call.
// Frames must therefore be added in the order they are to be read.
void ReplayFrameTape::Add(const ReplayFrame& frame) {
    Writer w(bytes_);
    WriteFrame(w, frame, lastDt_, lastPosition_);
    ++count_;
}

std::vector<ReplayFrame> ReplayFrameTape::Frames() const {
    std::vector<ReplayFrame> frames(static_cast<std::size_t>(count_));
    Reader r(bytes_);
    // Decoding starts from a time of 0 and a default position, here and in DecodeReplay alike, so
    // a tape must start from the same values to be read back.
    float lastDt = 0;
    Vector2 lastPosition;
    for (ReplayFrame& f : frames) {
        if (!ReadFrame(r, f, lastDt, lastPosition)) {
            break;  // never: the bytes are WriteFrame's
        }
    }
    return frames;
}

float QuantizeFrameTime(float seconds) {
    // Zero, negative times and NaN all end here as 0.
    if (!(seconds > 0)) {
        return 0;
    }
    const float clamped = std::fmin(seconds, Replay::kMaxFrameTime);
    // Rounds to whole microseconds, so 1/60 s becomes 16667 of them, which WriteFrame can store in
    // three bytes without loss.
    return static_cast<float>(std::lround(static_cast<double>(clamped) * 1e6)) * 1e-6f;
}

std::string EncodeReplay(const Replay& replay) {
    ReplayFrameTape tape;
    for (const ReplayFrame& f : replay.frames) {
        tape.Add(f);
    }
    return EncodeReplay(replay, tape);
}

// Takes the frames from the tape and ignores replay.frames. The counts must not be negative: -1
// would be written as a huge number that DecodeReplay refuses.
std::string EncodeReplay(const Replay& replay, const ReplayFrameTape& tape) {
    Writer w;
    for (const char c : kMagic) {
        w.U8(static_cast<unsigned char>(c));
    }
    w.U8(Replay::kFormat);
    const std::string version = replay.version.substr(0, kMaxVersion);
    w.U8(static_cast<unsigned>(version.size()));
    for (const char c : version) {
        w.U8(static_cast<unsigned char>(c));
    }
    w.U32(replay.seed);
    w.U16(static_cast<unsigned>(replay.width));
    w.U16(static_cast<unsigned>(replay.height));
    w.U8((replay.bot ? 1u : 0u) | (replay.repeatLevel ? 2u : 0u) | (replay.start.reducedMotion ? 4u : 0u));
    w.F32(replay.skill);
    w.Var(static_cast<std::uint64_t>(replay.start.achieveLevel));
    w.Var(static_cast<std::uint64_t>(replay.start.score));
    w.Var(static_cast<std::uint64_t>(replay.start.maxScore));
    w.Var(static_cast<std::uint64_t>(replay.start.headRun));
    w.Var(static_cast<std::uint64_t>(replay.start.tipsSeen));
    w.Var(static_cast<std::uint64_t>(tape.size()));
    // The tape's bytes go in unchanged, since they already have the layout ReadFrame expects.
    w.bytes() += tape.encoded();
    w.Var(replay.digests.size());
    for (const ReplayDigest& d : replay.digests) {
        w.Var(static_cast<std::uint64_t>(d.started));
        w.Var(static_cast<std::uint64_t>(d.frame));
        w.U8(static_cast<unsigned>(d.end));
        w.Var(static_cast<std::uint64_t>(d.level));
        w.Var(static_cast<std::uint64_t>(d.score));
        w.Var(static_cast<std::uint64_t>(d.kills));
        w.Var(static_cast<std::uint64_t>(d.bossDamage));
        w.Var(static_cast<std::uint64_t>(d.headRun));
        w.U8((d.boss ? 1u : 0u) | (d.newBest ? 2u : 0u));
        WritePoint(w, d.hero);
        WritePoint(w, d.enemy);
        WritePoint(w, d.world);
    }
    // The sum is computed before U32 appends it, so it covers everything from the first byte up to
    // itself. DecodeReplay leaves out the last four bytes for the same reason.
    w.U32(Fnv1a(w.bytes()));
    // bytes() returns a reference, so without the move the whole string would be copied.
    return std::move(w.bytes());
}

// On failure `error` holds the reason; on success it is left as it was.
std::optional<Replay> DecodeReplay(std::string_view bytes, std::string& error) {
    if (bytes.size() > Replay::kMaxBytes) {
        error = "larger than a replay can be (" + std::to_string(bytes.size()) + " bytes, at most " +
                std::to_string(Replay::kMaxBytes) + ")";
        return std::nullopt;
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a replay of this game (it does not begin with CDRP)";
        return std::nullopt;
    }
    // Four bytes of magic, one of format and four of checksum are the least a file can have. Past
    // this check the reads of the sum and the format cannot run short.
    if (bytes.size() < 9) {
        error = "the file ends early";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    std::uint32_t sum = 0;
    tail.U32(sum);
    Reader r(body);
    Replay replay;
    unsigned format = 0;
    unsigned length = 0;
    // The first four reads step over the magic already compared; the fifth leaves the format byte
    // in the variable.
    r.U8(format);
    r.U8(format);
    r.U8(format);
    r.U8(format);
    r.U8(format);
    // Tested before the checksum, so a replay of another format is reported as such and not as
    // damaged.
    if (format != Replay::kFormat) {
        error = "a replay of format " + std::to_string(format) + ", which this build (format " +
                std::to_string(Replay::kFormat) + ") cannot read";
        return std::nullopt;
    }
    if (sum != Fnv1a(body)) {
        error = "damaged (its checksum does not match its contents)";
        return std::nullopt;
    }
    const auto fail = [&r, &error]() -> std::optional<Replay> {
        error = r.error().empty() ? "malformed" : r.error();
        return std::nullopt;
    };
    // If a read has already failed, its reason stands and this one is dropped: a file that stops
    // at the version length is reported as ending early, not as having too long a version.
    const auto refuse = [&r, &fail](std::string why) {
        r.Fail(std::move(why));
        return fail();
    };
    if (!r.U8(length) || length > kMaxVersion) {
        return refuse("the build's version is too long");
    }
    for (unsigned i = 0; i < length; ++i) {
        unsigned c = 0;
        if (!r.U8(c)) {
            return fail();
        }
        if (c < 0x20 || c > 0x7e) {
            return refuse("the build's version is not plain text");
        }
        replay.version.push_back(static_cast<char>(c));
    }
    unsigned w = 0;
    unsigned h = 0;
    unsigned flags = 0;
    if (!r.U32(replay.seed) || !r.U16(w) || !r.U16(h) || !r.U8(flags) || !r.F32(replay.skill)) {
        return fail();
    }
    if (w < 64 || h < 64 || w > Replay::kMaxSize || h > Replay::kMaxSize) {
        return refuse("the screen size is out of range (64 to 8192 pixels each way)");
    }
    // Bits above the three known flags are refused rather than ignored, and the negated range also
    // catches a skill that is NaN.
    if ((flags & ~7u) != 0 || !(replay.skill >= 0 && replay.skill <= 1)) {
        return refuse("unknown flags or a skill outside 0..1");
    }
    replay.width = static_cast<int>(w);
    replay.height = static_cast<int>(h);
    replay.bot = (flags & 1u) != 0;
    replay.repeatLevel = (flags & 2u) != 0;
    replay.start.reducedMotion = (flags & 4u) != 0;
    ReplayStart& s = replay.start;
    if (!r.Count(s.achieveLevel, kMaxCount, "the level reached") ||
        !r.Count(s.score, kMaxCount, "the score") || !r.Count(s.maxScore, kMaxCount, "the best score") ||
        !r.Count(s.headRun, kMaxCount, "the head-shot run") ||
        !r.Count(s.tipsSeen, kMaxCount, "the tips seen")) {
        return fail();
    }
    int frames = 0;
    if (!r.Count(frames, Replay::kMaxFrames, "the number of frames")) {
        return fail();
    }
    // Every frame takes a byte at least: a count the file cannot hold is refused before any memory
    // is set aside for it.
    if (static_cast<std::size_t>(frames) > body.size() - r.at()) {
        return refuse("the file holds fewer frames than it says");
    }
    replay.frames.resize(static_cast<std::size_t>(frames));
    float lastDt = 0;
    Vector2 lastPosition;
    for (ReplayFrame& f : replay.frames) {
        if (!ReadFrame(r, f, lastDt, lastPosition)) {
            return fail();
        }
    }
    int digests = 0;
    if (!r.Count(digests, Replay::kMaxDigests, "the number of digests")) {
        return fail();
    }
    // A loose bound, as a digest takes at least 15 bytes, but enough to keep the allocation in
    // proportion to the file's size.
    if (static_cast<std::size_t>(digests) > body.size() - r.at()) {
        return refuse("the file holds fewer digests than it says");
    }
    replay.digests.resize(static_cast<std::size_t>(digests));
    int lastFrame = 0;
    for (ReplayDigest& d : replay.digests) {
        unsigned end = 0;
        unsigned dflags = 0;
        // || evaluates from left to right and stops at the first failure, so this chain fixes the
        // field order, which must match EncodeReplay's.
        if (!r.Count(d.started, kMaxCount, "a digest's first frame") ||
            !r.Count(d.frame, kMaxCount, "a digest's frame") || !r.U8(end) ||
            !r.Count(d.level, kMaxCount, "a digest's level") ||
            !r.Count(d.score, kMaxCount, "a digest's score") ||
            !r.Count(d.kills, kMaxCount, "a digest's kills") ||
            !r.Count(d.bossDamage, kMaxCount, "a digest's boss damage") ||
            !r.Count(d.headRun, kMaxCount, "a digest's head-shot run") || !r.U8(dflags) ||
            !ReadPoint(r, d.hero) || !ReadPoint(r, d.enemy) || !ReadPoint(r, d.world)) {
            return fail();
        }
        if (end > 2 || (dflags & ~3u) != 0) {
            return refuse("a digest's end or flags are unknown");
        }
        // Frames may repeat but not go back. With 100 frames, digests at 40, 40 and 99 pass, while
        // 100, or 39 after 40, is refused. A replay without frames can have no digests.
        if (d.frame >= frames || d.frame < lastFrame || d.started > d.frame) {
            return refuse("a digest's frame is not within the frames, in order");
        }
        lastFrame = d.frame;
        d.end = static_cast<int>(end);
        d.boss = (dflags & 1u) != 0;
        d.newBest = (dflags & 2u) != 0;
    }
    // The checksum alone does not show that the counts account for all the bytes, so leftovers are
    // refused here.
    if (r.at() != body.size()) {
        return refuse("bytes follow the replay's end");
    }
    return replay;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (size > Replay::kMaxBytes) {
        error = path + ": larger than a replay can be (" + std::to_string(size) + " bytes, at most " +
                std::to_string(Replay::kMaxBytes) + ")";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Asks for exactly the size found above; a file that has shrunk since then fails the read
    // instead of leaving zeros at the end.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto replay = DecodeReplay(bytes, why);
    if (!replay) {
        error = path + ": " + why;
    }
    return replay;
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string& error) {
    return WriteReplayBytes(path, EncodeReplay(replay), error);
}

// Writes beside the target and renames over it at the end, so a failure on the way leaves the
// previous file whole. Two writers of the same path would share the one partial file and must not
// overlap.
bool WriteReplayBytes(const std::string& path, std::string_view bytes, std::string& error) {
    if (bytes.size() > Replay::kMaxBytes) {
        error = path + ": the run is too long to keep as a replay";
        return false;
    }
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // force them to disk. Without it the rename could outlast the contents after a power loss.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // Closed even when writing failed, so the handle is not leaked; an error reported only at
    // closing also counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !closed) {
        error = path + ": cannot be written";
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // The message is taken first because remove overwrites ec.
        error = path + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace canopy
