/*
 * Fills a chat request from its arguments by taking over the caller's shared pointers, so the user
 * list and the sound bytes are shared rather than copied.
 */
#pragma once
// Sends recorded sound to the listed users.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "net/APIS.h"
#include "net/ChatRequest.h"

namespace canopy {

class MicInputRequest : public ChatRequest {
public:
    MicInputRequest(std::shared_ptr<std::vector<std::int32_t>> users,
                    std::shared_ptr<std::vector<std::uint8_t>> sound) {
        headCode = APIS::MicInput_Request;
        userList = std::move(users);
        ChatSound = std::move(sound);
    }
};

}  // namespace canopy
