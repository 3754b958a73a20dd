/*
 * Construction does all the work: the code becomes APIS::HUPAI_REQUEST and the caller's string is
 * moved into the content as given.
 */
#pragma once
// Declares a winning hand.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class HupaiRequest : public ClientRequest {
public:
    explicit HupaiRequest(std::string sendMsg) {
        headCode = APIS::HUPAI_REQUEST;
        messageContent = std::move(sendMsg);
    }
};

}  // namespace canopy
