#pragma once
// Asks for the playback of the game `id`.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"
#include <utility>

namespace canopy {

class GameBackPlayRequest : public ClientRequest {
public:
    explicit GameBackPlayRequest(std::string id) {
        headCode = APIS::GAME_BACK_PLAY_REQUEST;
        messageContent = std::move(id);
    }
};

}  // namespace canopy
