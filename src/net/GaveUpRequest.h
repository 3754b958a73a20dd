#pragma once
// Gives the game up.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class GaveUpRequest : public ClientRequest {
public:
    GaveUpRequest() {
        headCode = APIS::GAVEUP_REQUEST;
        messageContent = "gaveup";
    }
};

}  // namespace canopy
