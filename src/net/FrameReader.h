#pragma once
// Reassembles the game server's response stream. A response packet is
//   flag (1) | lens (4) | headCode (4) | status (4) | messageLen (4) | message (messageLen)
// with big-endian integers. Reads may cut packets anywhere and may hold several; the reader holds
// the bytes of an unfinished packet in one growing buffer (so a packet arriving in many reads costs
// time linear in its size) and reports each complete packet to a sink, in stream order.
//
// A packet is complete once the bytes from its flag number at least lens, its 17-byte header is all
// there and, for flag 1, its messageLen message bytes too (the heartbeat reply's lens of 16 counts
// the bytes after the flag, so lens alone can be one short). A packet whose flag is not 1 delivers
// nothing and the next one is read from its offset 17. A negative lens or messageLen, or one above
// the bound, makes the stream malformed: Feed returns false and the reader takes no further input.
//
// No locking: one reader serves one read chain, whose completions never overlap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace canopy {

struct ResponseFrame {
    std::uint8_t flag = 0;
    std::int32_t lens = 0;
    std::int32_t headCode = 0;
    std::int32_t status = 0;
    std::int32_t messageLen = 0;
    // The message bytes (flag 1 only); valid during the OnFrame call.
    const std::uint8_t* message = nullptr;
};

// What the reader reports while it parses. All calls come from within Feed.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // A packet's flag and lens were read (the watchdog counts this as the server being alive).
    virtual void OnHeader(std::int32_t lens) { (void)lens; }
    virtual void OnFrame(const ResponseFrame& frame) = 0;
    // A read arrived while a partial packet of `held` bytes was held.
    virtual void OnJoinStart(std::size_t held, std::size_t added) { (void)held, (void)added; }
    // The held bytes reached what was waited for; `shortHead` when fewer than 5 were known before.
    virtual void OnJoinReady(bool shortHead, std::size_t held) { (void)shortHead, (void)held; }
    // A packet is cut: `lens` of the packet, `total` bytes parsed in this pass, `remaining` of them
    // from the packet's flag on, `position` where the parse stands once the rest is held.
    virtual void OnSplit(std::int32_t lens, std::size_t total, std::size_t remaining, std::size_t position) {
        (void)lens, (void)total, (void)remaining, (void)position;
    }
};

class FrameReader {
public:
    static constexpr std::int32_t kHeaderSize = 17;
    static constexpr std::int32_t kLengthPrefix = 5;  // flag and lens
    // Largest lens or messageLen accepted: well above any message of the protocol, small enough that
    // a peer cannot make the client hold unbounded memory.
    static constexpr std::int32_t kDefaultMaxPacket = 16 * 1024 * 1024;

    explicit FrameReader(std::int32_t maxPacket = kDefaultMaxPacket) : maxPacket_(maxPacket) {}

    // Takes the bytes of one read. False when the stream is malformed (see error()).
    bool Feed(const std::uint8_t* data, std::size_t size, FrameSink& sink);
    // Drops any held bytes and a previous failure (a new connection starts a new stream).
    void Reset();

    // -1 while fewer than 5 bytes of the held packet are known, else the byte count it waits for
    // (its lens, or its full size when that is larger); 0 after a complete packet.
    [[nodiscard]] std::int32_t waitLen() const { return waitLen_; }
    [[nodiscard]] bool isWait() const { return isWait_; }
    // The held bytes of the partial packet, from its flag byte on.
    [[nodiscard]] const std::vector<std::uint8_t>& sources() const { return held_; }
    [[nodiscard]] bool failed() const { return !error_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }

    static std::int32_t ReadInt(const std::uint8_t* bytes);
    static std::int16_t ReadShort(const std::uint8_t* bytes);

private:
    // Parses whole packets from `data`; returns the offset where the unfinished tail begins (`size`
    // when none is left), or SIZE_MAX on a malformed packet.
    // `logBase` places `data` in the stream as a joined copy of held bytes and read would hold it,
    // so the split report gives the same lengths either way.
    std::size_t Parse(const std::uint8_t* data, std::size_t size, FrameSink& sink, std::size_t logBase);
    // The bytes the packet at `packet` needs to be complete, from what `available` bytes show;
    // false (and the stream failed) for a malformed length.
    bool Needed(const std::uint8_t* packet, std::size_t available, std::size_t& needed);
    bool Fail(std::string reason);

    std::int32_t maxPacket_;
    std::vector<std::uint8_t> held_;
    std::int32_t waitLen_ = 0;
    bool isWait_ = false;
    std::string error_;
};

}  // namespace canopy
