#pragma once
// Asks for the record list.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class ZhanjiRequest : public ClientRequest {
public:
    explicit ZhanjiRequest(std::string Msg) {
        headCode = APIS::ZHANJI_REPOTER_REQUEST;
        messageContent = std::move(Msg);
    }
};

}  // namespace canopy
