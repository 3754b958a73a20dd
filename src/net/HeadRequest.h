#pragma once
// The heartbeat: code 48 and no content, 9 bytes on the wire.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class HeadRequest : public ClientRequest {
public:
    HeadRequest() { headCode = APIS::head; }
};

}  // namespace canopy
