#pragma once
// Joins a room; the content is the server's room text.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"
#include <utility>

namespace canopy {

class JoinRoomRequest : public ClientRequest {
public:
    explicit JoinRoomRequest(std::string sendMsg) {
        headCode = APIS::JOIN_ROOM_REQUEST;
        messageContent = std::move(sendMsg);
    }
};

}  // namespace canopy
