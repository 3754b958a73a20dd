#pragma once
// Asks for the playback of the game `id`.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class GameBackPlayRequest : public ClientRequest {
public:
    explicit GameBackPlayRequest(std::string id) {
        headCode = APIS::GAME_BACK_PLAY_REQUEST;
        messageContent = std::move(id);
    }
};

}  // namespace canopy
