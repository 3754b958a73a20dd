#pragma once
// Joins a room; the content is the server's room text.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class JoinRoomRequest : public ClientRequest {
public:
    explicit JoinRoomRequest(std::string sendMsg) {
        headCode = APIS::JOIN_ROOM_REQUEST;
        messageContent = std::move(sendMsg);
    }
};

}  // namespace canopy
