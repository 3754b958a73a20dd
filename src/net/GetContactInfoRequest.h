#pragma once
// Asks for the contact information.
#include <string>

#include "net/APIS.h"
#include "net/ClientRequest.h"

namespace canopy {

class GetContactInfoRequest : public ClientRequest {
public:
    GetContactInfoRequest() { headCode = APIS::CONTACT_INFO_REQUEST; }
};

}  // namespace canopy
