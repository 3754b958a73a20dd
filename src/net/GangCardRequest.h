#pragma once
// Carries neither code nor content yet: it goes out as code 0 with no content.
#include <string>

#include <cstdint>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class GangCardRequest : public ClientRequest {
public:
    // The two values are not sent yet.
    GangCardRequest(std::int32_t cardPoint, std::int32_t gangType) {
        (void)cardPoint;
        (void)gangType;
    }
};

}  // namespace canopy
