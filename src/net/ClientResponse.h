#pragma once
// One incoming response. `bytes` is filled only by the chat connection.
#include <cstdint>
#include <string>
#include <vector>

namespace canopy {

struct ClientResponse {
    std::int32_t status = 0;
    std::string message;
    std::int32_t headCode = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace canopy
