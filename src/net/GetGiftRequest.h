/*
 * The constructor fixes the code to APIS::GET_PRIZE and moves the caller's text unchanged into the
 * content.
 */
#pragma once
// Claims a prize.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class GetGiftRequest : public ClientRequest {
public:
    explicit GetGiftRequest(std::string msg) {
        headCode = APIS::GET_PRIZE;
        messageContent = std::move(msg);
    }
};

}  // namespace canopy
