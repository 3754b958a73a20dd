/*
 * Holds the non-template half of FrameReader: 16-bit decoding, reset and the failure path, where a
 * stored error text is what makes failed() true and stops Feed until Reset.
 */
#include "net/FrameReader.h"

#include <string>
#include <utility>

namespace canopy {

// High byte first: the bytes FF FE give 0xFFFE, which is -2.
std::int16_t FrameReader::ReadShort(const std::uint8_t* b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((b[0] << 8) | b[1]));
}

std::string FrameReader::CutShort() const {
    if (!isWait_ || held_.empty()) {
        return {};
    }
    const std::string of =
        waitLen_ > 0 ? std::to_string(waitLen_) : std::string("at least ") + std::to_string(kLengthPrefix);
    return "the stream ended in the middle of a packet: " + std::to_string(held_.size()) + " of " + of +
           " bytes came";
}

void FrameReader::Reset() {
    held_.clear();
    waitLen_ = 0;
    isWait_ = false;
    error_.clear();
}

// Returns 0, which Needed otherwise never yields, so its callers can take it as failure.
std::size_t FrameReader::FailLength(const char* field, std::int32_t value) {
    Fail(std::string("malformed packet: ") + field + " " + std::to_string(value) + " outside 0.." +
         std::to_string(maxPacket_));
    return 0;
}

bool FrameReader::Fail(std::string reason) {
    error_ = std::move(reason);
    held_.clear();
    held_.shrink_to_fit();
    isWait_ = false;
    waitLen_ = 0;
    return false;
}

}  // namespace canopy
