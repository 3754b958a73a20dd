#pragma once
// Asks for the current game state.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class CurrentStatusRequest : public ClientRequest {
public:
    CurrentStatusRequest() {
        headCode = APIS::REQUEST_CURRENT_DATA;
        messageContent = "dd";
    }
};

}  // namespace canopy
