#pragma once
// Carries neither code nor content yet: it goes out as code 0 with no content.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class PengCardRequest : public ClientRequest {
public:
    PengCardRequest() = default;
};

}  // namespace canopy
