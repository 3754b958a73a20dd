#pragma once
// Tells the server this player is ready.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class GameReadyRequest : public ClientRequest {
public:
    GameReadyRequest() {
        headCode = APIS::PrepareGame_MSG_REQUEST;
        messageContent = "ss";
    }
};

}  // namespace canopy
