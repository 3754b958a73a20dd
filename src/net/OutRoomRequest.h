/*
 * Pairs the OUT_ROOM_REQUEST code with a text the caller has already built, which becomes the
 * content unchanged.
 */
#pragma once
// Leaves the room.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class OutRoomRequest : public ClientRequest {
public:
    explicit OutRoomRequest(std::string sendMsg) {
        headCode = APIS::OUT_ROOM_REQUEST;
        messageContent = std::move(sendMsg);
    }
};

}  // namespace canopy
