#include "net/FrameReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace canopy {
namespace {
constexpr std::size_t kFailed = std::numeric_limits<std::size_t>::max();
}

std::int32_t FrameReader::ReadInt(const std::uint8_t* b) {
    const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                            (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return static_cast<std::int32_t>(v);
}

std::int16_t FrameReader::ReadShort(const std::uint8_t* b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((b[0] << 8) | b[1]));
}

void FrameReader::Reset() {
    held_.clear();
    waitLen_ = 0;
    isWait_ = false;
    error_.clear();
}

bool FrameReader::Fail(std::string reason) {
    error_ = std::move(reason);
    held_.clear();
    held_.shrink_to_fit();
    isWait_ = false;
    waitLen_ = 0;
    return false;
}

bool FrameReader::Feed(const std::uint8_t* data, std::size_t size, FrameSink& sink) {
    if (failed()) {
        return false;
    }
    std::size_t used = 0;    // bytes of this read taken into the held packet
    std::size_t joined = 0;  // length of held bytes plus this read, as a joined copy would be
    if (isWait_) {
        joined = held_.size() + size;
        sink.OnJoinStart(held_.size(), size);
        const bool shortHead = waitLen_ < 0;
        const std::size_t waited = shortHead ? kLengthPrefix : static_cast<std::size_t>(waitLen_);
        if (joined < waited) {
            held_.insert(held_.end(), data, data + size);
            return true;
        }
        sink.OnJoinReady(shortHead, joined);
        // Complete the held packet with only the bytes it still needs; the rest of the read is
        // parsed where it lies. Each byte is thus copied at most once, and only while it belongs to
        // a cut packet, which keeps a packet arriving in many pieces linear in its size.
        for (;;) {
            std::size_t needed = 0;
            if (!Needed(held_.data(), held_.size(), needed)) {
                return false;
            }
            if (held_.size() >= needed) {
                break;
            }
            const std::size_t take = std::min(needed - held_.size(), size - used);
            held_.insert(held_.end(), data + used, data + used + take);
            used += take;
            if (held_.size() < needed) {
                // The read ran out first: the packet stays cut.
                waitLen_ = static_cast<std::int32_t>(needed);
                sink.OnSplit(ReadInt(held_.data() + 1), joined, joined, joined);
                return true;
            }
        }
        if (Parse(held_.data(), held_.size(), sink, 0) == kFailed) {
            return false;
        }
        held_.clear();
    } else {
        held_.clear();
    }
    const std::size_t base = joined == 0 ? 0 : joined - (size - used);
    const std::size_t tail = Parse(data + used, size - used, sink, base);
    if (tail == kFailed) {
        return false;
    }
    held_.assign(data + used + tail, data + size);
    return true;
}

bool FrameReader::Needed(const std::uint8_t* packet, std::size_t available, std::size_t& needed) {
    if (available < static_cast<std::size_t>(kLengthPrefix)) {
        needed = kLengthPrefix;
        return true;
    }
    const std::int32_t lens = ReadInt(packet + 1);
    if (lens < 0 || lens > maxPacket_) {
        return Fail("malformed packet: lens " + std::to_string(lens) + " outside 0.." +
                    std::to_string(maxPacket_));
    }
    needed = std::max<std::size_t>(static_cast<std::size_t>(lens), kHeaderSize);
    if (available >= static_cast<std::size_t>(kHeaderSize)) {
        const std::int32_t messageLen = ReadInt(packet + 13);
        if (messageLen < 0 || messageLen > maxPacket_) {
            return Fail("malformed packet: messageLen " + std::to_string(messageLen) + " outside 0.." +
                        std::to_string(maxPacket_));
        }
        if (packet[0] == 1) {
            needed = std::max(needed,
                              static_cast<std::size_t>(kHeaderSize) + static_cast<std::size_t>(messageLen));
        }
    }
    return true;
}

std::size_t FrameReader::Parse(const std::uint8_t* data, std::size_t size, FrameSink& sink,
                               std::size_t logBase) {
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t remaining = size - pos;
        if (remaining < static_cast<std::size_t>(kLengthPrefix)) {
            waitLen_ = -1;
            isWait_ = true;
            return pos;
        }
        const std::uint8_t* packet = data + pos;
        sink.OnHeader(ReadInt(packet + 1));
        std::size_t needed = 0;
        if (!Needed(packet, remaining, needed)) {
            return kFailed;
        }
        if (needed > remaining) {
            waitLen_ = static_cast<std::int32_t>(needed);
            isWait_ = true;
            // The size is known and bounded: room for the whole packet is taken once.
            if (data != held_.data()) {
                held_.reserve(needed);
            }
            sink.OnSplit(ReadInt(packet + 1), logBase + size, remaining, logBase + size);
            return pos;
        }
        waitLen_ = 0;
        isWait_ = false;
        ResponseFrame frame;
        frame.flag = packet[0];
        frame.lens = ReadInt(packet + 1);
        frame.headCode = ReadInt(packet + 5);
        frame.status = ReadInt(packet + 9);
        frame.messageLen = ReadInt(packet + 13);
        pos += kHeaderSize;
        if (frame.flag == 1) {
            frame.message = data + pos;
            pos += static_cast<std::size_t>(frame.messageLen);
        }
        sink.OnFrame(frame);
    }
    return size;
}

}  // namespace canopy
