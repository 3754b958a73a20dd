#pragma once
// One outgoing chat-server request:
//   Flag (1) | Len (4) | headCode (4) [| user count (4) | ids (4 each)] [| myUUid (4)]
//   [| sound length (4) | sound]
// big-endian; the user block is present when the list has entries, myUUid when not 0, the sound
// block when it has at least one byte. Len counts the bytes after itself.
#include <cstdint>
#include <memory>
#include <vector>

namespace canopy {

class ChatRequest {
public:
    ChatRequest() = default;
    virtual ~ChatRequest() = default;

    std::vector<std::uint8_t> ToBytes();

    static void WriterInt(std::vector<std::uint8_t>& out, std::int32_t value);
    static void WriteShort(std::vector<std::uint8_t>& out, std::int16_t value);

    std::uint8_t Flag = 1;
    std::int32_t Len = 0;
    std::int32_t headCode = 0;
    std::shared_ptr<std::vector<std::uint8_t>> ChatSound;  // none or the recorded bytes
    std::int32_t totelLenght = 0;
    std::shared_ptr<std::vector<std::int32_t>> userList;  // none or the addressed user ids
    std::int32_t myUUid = 0;
};

}  // namespace canopy
