#pragma once
// Logs in with the server's login text.
#include <string>

#include <utility>
#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class LoginRequest : public ClientRequest {
public:
    // Without data the request carries neither code nor content (code 0, no content).
    LoginRequest() = default;
    explicit LoginRequest(std::string data) {
        headCode = APIS::LOGIN_REQUEST;
        messageContent = std::move(data);
    }
};

}  // namespace canopy
