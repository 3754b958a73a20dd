#pragma once
// Logs in to the chat server as `userId` (17 bytes on the wire).
#include <cstdint>
#include <memory>
#include <vector>

#include "net/APIS.h"
#include "net/ChatRequest.h"

namespace canopy {

class LoginChatRequest : public ChatRequest {
public:
    explicit LoginChatRequest(std::int32_t userId) {
        headCode = APIS::LoginChat_Request;
        userList = std::make_shared<std::vector<std::int32_t>>(1, userId);
    }
};

}  // namespace canopy
