#pragma once
// Creates a room from the server's room text.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"
#include <utility>

namespace canopy {

class CreateRoomRequest : public ClientRequest {
public:
    explicit CreateRoomRequest(std::string sendMsg) {
        headCode = APIS::CREATEROOM_REQUEST;
        messageContent = std::move(sendMsg);
    }
};

}  // namespace canopy
