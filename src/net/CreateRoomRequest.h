#pragma once
// Creates a room from the server's room text.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class CreateRoomRequest : public ClientRequest {
public:
    explicit CreateRoomRequest(std::string sendMsg) {
        headCode = APIS::CREATEROOM_REQUEST;
        messageContent = std::move(sendMsg);
    }
};

}  // namespace canopy
