/*
 * Turns a request's fields into the big-endian frame that goes on the wire: ToBytes checks the
 * content size, derives both length fields and appends each part through the static writers, which
 * only add at the end of the buffer and so must be called in wire order.
 */
#include "net/ClientRequest.h"

namespace canopy {

void ClientRequest::WriterInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void ClientRequest::WriteShort(std::vector<std::uint8_t>& out, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void ClientRequest::WriterString(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> ClientRequest::ToBytes() {
    const std::size_t contentBytes = messageContent.size();
    // Checked before the narrowing cast below: a size of 32768 would become -32768 in the 16-bit
    // field.
    if (contentBytes > static_cast<std::size_t>(kMaxContentBytes)) {
        throw RequestTooLargeError("request " + std::to_string(headCode) + ": content of " +
                                   std::to_string(contentBytes) + " UTF-8 bytes exceeds the limit of " +
                                   std::to_string(kMaxContentBytes));
    }
    messageContentLength = static_cast<std::int16_t>(contentBytes);
    // With content "dd" Len is 6 + 2 = 8 and the frame is 13 bytes, because the flag and Len
    // itself are not counted; hence the reserve of Len + 5.
    Len = messageContentLength < 1 ? 4 + messageContentLength : 6 + messageContentLength;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(Len) + 5);
    out.push_back(Flag);
    WriterInt(out, Len);
    WriterInt(out, headCode);
    if (messageContentLength >= 1) {
        WriteShort(out, messageContentLength);
        WriterString(out, messageContent);
    }
    totelLenght = static_cast<std::int32_t>(out.size());
    return out;
}

}  // namespace canopy
