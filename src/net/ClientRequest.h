#pragma once
// One outgoing game-server request. ToBytes frames it as
//   Flag (1, always 1) | Len (4) | headCode (4) [| content length (2) | content (UTF-8)]
// with big-endian integers; the length and content fields are present only for a non-empty content,
// and Len counts the bytes after itself (4, or 6 + content bytes). The request kinds of the catalogue
// derive from this and only set headCode and messageContent.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace canopy {

// The content does not fit the 16-bit length field; the request is refused rather than sent with a
// wrapped length the server would misread.
class RequestTooLargeError : public std::length_error {
public:
    using std::length_error::length_error;
};

class ClientRequest {
public:
    static constexpr std::int32_t kMaxContentBytes = 32767;

    ClientRequest() = default;
    virtual ~ClientRequest() = default;

    // Throws RequestTooLargeError for a content over kMaxContentBytes UTF-8 bytes.
    std::vector<std::uint8_t> ToBytes();

    static void WriterInt(std::vector<std::uint8_t>& out, std::int32_t value);
    static void WriteShort(std::vector<std::uint8_t>& out, std::int16_t value);
    static void WriterString(std::vector<std::uint8_t>& out, const std::string& text);

    std::uint8_t Flag = 1;
    std::int32_t Len = 0;
    std::int32_t headCode = 0;
    std::int16_t messageContentLength = 0;
    std::string messageContent;  // UTF-8
    std::int32_t totelLenght = 0;
};

}  // namespace canopy
