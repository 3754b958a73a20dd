/*
 * Turns a chat request into the bytes sent to the server. ToBytes first adds up the length and
 * then writes the blocks under the same conditions, so a change to one half must be made in the
 * other. The integer writers forward to ClientRequest, which keeps one encoding for both kinds of
 * request.
 */
#include "net/ChatRequest.h"

#include <stdexcept>

#include "net/ClientRequest.h"

namespace canopy {

void ChatRequest::WriterInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    ClientRequest::WriterInt(out, value);
}

void ChatRequest::WriteShort(std::vector<std::uint8_t>& out, std::int16_t value) {
    ClientRequest::WriteShort(out, value);
}

std::vector<std::uint8_t> ChatRequest::ToBytes() {
    const bool hasUsers = userList && !userList->empty();
    const bool hasSound = ChatSound && !ChatSound->empty();
    // Starts with the 4 bytes of headCode. Two users, a non-zero myUUid and 10 sound bytes give 4
    // + 12 + 4 + 14 = 34. The sum is 64-bit so that it cannot wrap before the limit test.
    std::uint64_t len = 4;
    if (hasUsers)
        len += 4 + 4 * static_cast<std::uint64_t>(userList->size());
    if (myUUid != 0)
        len += 4;
    if (hasSound)
        len += 4 + static_cast<std::uint64_t>(ChatSound->size());
    if (len > 0x7FFFFFFF) {
        throw std::length_error("chat request " + std::to_string(headCode) + " does not fit a 32-bit length");
    }
    Len = static_cast<std::int32_t>(len);
    std::vector<std::uint8_t> out;
    // The extra 5 bytes are Flag and Len itself, which Len does not count.
    out.reserve(static_cast<std::size_t>(len) + 5);
    out.push_back(Flag);
    WriterInt(out, Len);
    WriterInt(out, headCode);
    if (hasUsers) {
        WriterInt(out, static_cast<std::int32_t>(userList->size()));
        for (std::int32_t id : *userList) WriterInt(out, id);
    }
    if (myUUid != 0)
        WriterInt(out, myUUid);
    if (hasSound) {
        WriterInt(out, static_cast<std::int32_t>(ChatSound->size()));
        out.insert(out.end(), ChatSound->begin(), ChatSound->end());
    }
    totelLenght = static_cast<std::int32_t>(out.size());
    return out;
}

}  // namespace canopy
