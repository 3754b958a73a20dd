#pragma once
// Asks to dissolve the room.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class DissoliveRoomRequest : public ClientRequest {
public:
    explicit DissoliveRoomRequest(std::string msg) {
        headCode = APIS::DISSOLIVE_ROOM_REQUEST;
        messageContent = std::move(msg);
    }
};

}  // namespace canopy
