#pragma once
// Sends a message-box entry to a user: the content is "codeIndex|uuid" in decimal.
#include <string>

#include <cstdint>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class MessageBoxRequest : public ClientRequest {
public:
    MessageBoxRequest(std::int32_t codeIndex, std::int32_t uuid) {
        headCode = APIS::MessageBox_Request;
        messageContent = std::to_string(codeIndex) + "|" + std::to_string(uuid);
    }
};

}  // namespace canopy
