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
    if (isWait_) {
        sink.OnJoinStart(held_.size(), size);
        // Appending to the held bytes (amortised growth) instead of joining into a new array per
        // read keeps a packet that arrives in many pieces linear in its size.
        held_.insert(held_.end(), data, data + size);
        const bool shortHead = waitLen_ < 0;
        const std::size_t needed = shortHead ? kLengthPrefix : static_cast<std::size_t>(waitLen_);
        if (held_.size() < needed) {
            return true;
        }
        sink.OnJoinReady(shortHead, held_.size());
        const std::size_t tail = Parse(held_.data(), held_.size(), sink);
        if (tail == kFailed) {
            return false;
        }
        // The tail is the start of a packet that began inside this read, so moving it down costs no
        // more than the read itself.
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(tail));
        return true;
    }
    held_.clear();
    const std::size_t tail = Parse(data, size, sink);
    if (tail == kFailed) {
        return false;
    }
    held_.assign(data + tail, data + size);
    return true;
}

std::size_t FrameReader::Parse(const std::uint8_t* data, std::size_t size, FrameSink& sink) {
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t remaining = size - pos;
        if (remaining < static_cast<std::size_t>(kLengthPrefix)) {
            waitLen_ = -1;
            isWait_ = true;
            return pos;
        }
        const std::uint8_t* packet = data + pos;
        const std::uint8_t flag = packet[0];
        const std::int32_t lens = ReadInt(packet + 1);
        sink.OnHeader(lens);
        if (lens < 0 || lens > maxPacket_) {
            Fail("malformed packet: lens " + std::to_string(lens) + " outside 0.." + std::to_string(maxPacket_));
            return kFailed;
        }
        std::size_t needed = std::max<std::size_t>(static_cast<std::size_t>(lens), kHeaderSize);
        if (remaining >= static_cast<std::size_t>(kHeaderSize)) {
            const std::int32_t messageLen = ReadInt(packet + 13);
            if (messageLen < 0 || messageLen > maxPacket_) {
                Fail("malformed packet: messageLen " + std::to_string(messageLen) + " outside 0.." +
                     std::to_string(maxPacket_));
                return kFailed;
            }
            if (flag == 1) {
                needed = std::max(needed, static_cast<std::size_t>(kHeaderSize) + static_cast<std::size_t>(messageLen));
            }
        }
        if (needed > remaining) {
            waitLen_ = static_cast<std::int32_t>(needed);
            isWait_ = true;
            sink.OnSplit(lens, size, remaining, size);
            return pos;
        }
        waitLen_ = 0;
        isWait_ = false;
        ResponseFrame frame;
        frame.flag = flag;
        frame.lens = lens;
        frame.headCode = ReadInt(packet + 5);
        frame.status = ReadInt(packet + 9);
        frame.messageLen = ReadInt(packet + 13);
        pos += kHeaderSize;
        if (flag == 1) {
            frame.message = data + pos;
            pos += static_cast<std::size_t>(frame.messageLen);
        }
        sink.OnFrame(frame);
    }
    return size;
}

}  // namespace canopy
