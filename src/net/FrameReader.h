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
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace canopy {

// One complete response packet: its header fields as sent (see above) and, for flag 1, a view of
// its message bytes in the reader's buffer.
struct ResponseFrame {
    std::uint8_t flag = 0;
    std::int32_t lens = 0;
    std::int32_t headCode = 0;
    std::int32_t status = 0;
    std::int32_t messageLen = 0;
    // The message bytes (flag 1 only); valid during the OnFrame call.
    const std::uint8_t* message = nullptr;
};

// What the reader reports while it parses: a sink derives from FrameSink and declares OnFrame plus
// the hooks it wants; the others stay the no-ops below. The calls are resolved at compile time (Feed
// is a template over the sink's type), so a sink costs no indirect call per packet. All calls come
// from within Feed.
class FrameSink {
public:
    // A packet's flag and lens were read (the watchdog counts this as the server being alive).
    void OnHeader(std::int32_t lens) { (void)lens; }
    // void OnFrame(const ResponseFrame& frame);  — required: one complete packet, in stream order.
    // A read arrived while a partial packet of `held` bytes was held.
    void OnJoinStart(std::size_t held, std::size_t added) { (void)held, (void)added; }
    // The held bytes reached what was waited for; `shortHead` when fewer than 5 were known before.
    void OnJoinReady(bool shortHead, std::size_t held) { (void)shortHead, (void)held; }
    // A packet is cut: `lens` of the packet, `total` bytes parsed in this pass, `remaining` of them
    // from the packet's flag on, `position` where the parse stands once the rest is held.
    void OnSplit(std::int32_t lens, std::size_t total, std::size_t remaining, std::size_t position) {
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

    // Takes the bytes of one read. False when the stream is malformed (see error()). What the sink
    // receives does not depend on how the stream is cut into reads; the bytes held between reads
    // never exceed one packet of the bound.
    template <class Sink>
    bool Feed(const std::uint8_t* data, std::size_t size, Sink& sink);
    // Drops any held bytes and a previous failure (a new connection starts a new stream).
    void Reset();

    // -1 while fewer than 5 bytes of the held packet are known, else the byte count it waits for
    // (its lens, or its full size when that is larger); 0 after a complete packet.
    [[nodiscard]] std::int32_t waitLen() const { return waitLen_; }
    [[nodiscard]] bool isWait() const { return isWait_; }
    // The held bytes of the partial packet, from its flag byte on.
    [[nodiscard]] const std::vector<std::uint8_t>& sources() const { return held_; }
    [[nodiscard]] bool failed() const { return !error_.empty(); }
    // What an end of the stream here would cut off: "" between packets, else how much of the held
    // packet came ("the stream ended in the middle of a packet: 9 of 22 bytes came").
    [[nodiscard]] std::string CutShort() const;
    [[nodiscard]] const std::string& error() const { return error_; }

    static std::int32_t ReadInt(const std::uint8_t* b) {
        const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
        return static_cast<std::int32_t>(v);
    }
    static std::int16_t ReadShort(const std::uint8_t* bytes);

private:
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

    // Parses whole packets from `data`; returns the offset where the unfinished tail begins (`size`
    // when none is left), or kFailed on a malformed packet. A tail leaves isWait_ and waitLen_ set.
    template <class Sink>
    std::size_t Parse(const std::uint8_t* data, std::size_t size, Sink& sink);
    // The bytes the packet at `packet` needs to be complete, from what `available` bytes show (at
    // least 5); 0, and the stream failed, for a malformed length.
    std::size_t Needed(const std::uint8_t* packet, std::size_t available) {
        if (available < static_cast<std::size_t>(kLengthPrefix)) {
            return kLengthPrefix;
        }
        const std::int32_t lens = ReadInt(packet + 1);
        if (lens < 0 || lens > maxPacket_) {
            return FailLength("lens", lens);
        }
        std::size_t needed =
            lens > kHeaderSize ? static_cast<std::size_t>(lens) : static_cast<std::size_t>(kHeaderSize);
        if (available >= static_cast<std::size_t>(kHeaderSize)) {
            const std::int32_t messageLen = ReadInt(packet + 13);
            if (messageLen < 0 || messageLen > maxPacket_) {
                return FailLength("messageLen", messageLen);
            }
            const std::size_t whole =
                static_cast<std::size_t>(kHeaderSize) + static_cast<std::size_t>(messageLen);
            if (packet[0] == 1 && whole > needed) {
                needed = whole;
            }
        }
        return needed;
    }
    std::size_t FailLength(const char* field, std::int32_t value);
    bool Fail(std::string reason);

    std::int32_t maxPacket_;
    std::vector<std::uint8_t> held_;
    std::int32_t waitLen_ = 0;
    bool isWait_ = false;
    std::string error_;
};

template <class Sink>
bool FrameReader::Feed(const std::uint8_t* data, std::size_t size, Sink& sink) {
    if (failed()) {
        return false;
    }
    std::size_t used = 0;    // bytes of this read taken into held packets
    std::size_t joined = 0;  // length of held bytes plus this read, as a joined copy would be
    if (isWait_) {
        joined = held_.size() + size;
        sink.OnJoinStart(held_.size(), size);
        const bool shortHead = waitLen_ < 0;
        const std::size_t waited = shortHead ? kLengthPrefix : static_cast<std::size_t>(waitLen_);
        const std::size_t header = kHeaderSize;
        if (joined < waited && (held_.size() >= header || joined < header)) {
            // Still short, and nothing new to check in the header: keep the bytes.
            held_.insert(held_.end(), data, data + size);
            return true;
        }
        if (joined >= waited) {
            sink.OnJoinReady(shortHead, joined);
        }
        // Complete the held packet with only the bytes it still needs and parse it where it is held;
        // the rest of the read is parsed where it lies. A lens reaching past the packet's own bytes
        // leaves the start of the next packet in the held bytes: that one is completed the same way.
        // Each byte is copied at most once while it belongs to a cut packet, which keeps a packet
        // arriving in many pieces linear in its size. The whole header is looked at before the rest
        // is waited for, so a bad messageLen fails the stream however the stream was cut.
        while (!held_.empty()) {
            const std::size_t needed = Needed(held_.data(), held_.size());
            if (needed == 0) {
                return false;
            }
            if (held_.size() < needed) {
                const std::size_t target = held_.size() < header ? std::min(needed, header) : needed;
                const std::size_t take = std::min(target - held_.size(), size - used);
                held_.insert(held_.end(), data + used, data + used + take);
                used += take;
                if (held_.size() < target) {
                    // The read ran out first: the packet stays cut.
                    isWait_ = true;
                    if (held_.size() < static_cast<std::size_t>(kLengthPrefix)) {
                        waitLen_ = -1;
                    } else {
                        waitLen_ = static_cast<std::int32_t>(needed);
                        sink.OnSplit(ReadInt(held_.data() + 1), joined, held_.size(), joined);
                    }
                    return true;
                }
                continue;  // what is needed can grow once the whole header is known
            }
            const std::size_t tail = Parse(held_.data(), held_.size(), sink);
            if (tail == kFailed) {
                return false;
            }
            held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(tail));
        }
    }
    const std::size_t rest = size - used;
    const std::size_t tail = Parse(data + used, rest, sink);
    if (tail == kFailed) {
        return false;
    }
    held_.assign(data + used + tail, data + size);
    if (held_.size() >= static_cast<std::size_t>(kLengthPrefix)) {
        const std::size_t total = joined == 0 ? size : joined;
        sink.OnSplit(ReadInt(held_.data() + 1), total, held_.size(), total);
    }
    return true;
}

template <class Sink>
std::size_t FrameReader::Parse(const std::uint8_t* data, std::size_t size, Sink& sink) {
    constexpr auto header = static_cast<std::size_t>(kHeaderSize);
    const auto bound = static_cast<std::uint32_t>(maxPacket_);
    std::size_t pos = 0;
    bool delivered = false;
    while (pos < size) {
        const std::size_t remaining = size - pos;
        if (remaining < static_cast<std::size_t>(kLengthPrefix)) {
            waitLen_ = -1;
            isWait_ = true;
            return pos;
        }
        const std::uint8_t* packet = data + pos;
        const std::int32_t lens = ReadInt(packet + 1);
        sink.OnHeader(lens);
        std::size_t needed = 0;
        if (remaining >= header) {
            // The common case, worked out here rather than through Needed: the whole header is in.
            const std::int32_t messageLen = ReadInt(packet + 13);
            if (static_cast<std::uint32_t>(lens) > bound || static_cast<std::uint32_t>(messageLen) > bound) {
                (void)Needed(packet, remaining);  // fails the stream with the reason
                return kFailed;
            }
            const std::size_t own = packet[0] == 1 ? header + static_cast<std::size_t>(messageLen) : header;
            needed = std::max(static_cast<std::size_t>(lens), own);
            if (needed <= remaining) {
                ResponseFrame frame;
                frame.flag = packet[0];
                frame.lens = lens;
                frame.headCode = ReadInt(packet + 5);
                frame.status = ReadInt(packet + 9);
                frame.messageLen = messageLen;
                if (frame.flag == 1) {
                    frame.message = packet + header;
                }
                sink.OnFrame(frame);
                pos += own;
                delivered = true;
                continue;
            }
        } else {
            needed = Needed(packet, remaining);
            if (needed == 0) {
                return kFailed;
            }
        }
        waitLen_ = static_cast<std::int32_t>(needed);
        isWait_ = true;
        if (data != held_.data()) {
            held_.reserve(needed);  // the size is known and bounded: room is taken once
        }
        return pos;
    }
    if (delivered) {
        waitLen_ = 0;
        isWait_ = false;
    }
    return size;
}

}  // namespace canopy
