#pragma once
// The state of one read chain: the client read, the bytes counted so far, the 2 MiB buffer every
// read of the chain writes into from index 0, and the chain's packet reassembly (a new connection
// starts with nothing held, so bytes of an old stream never join a new one).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/ip/tcp.hpp>

#include "net/FrameReader.h"

namespace canopy {

struct StateObject {
    static constexpr std::size_t BufferSize = 2097152;

    StateObject(std::shared_ptr<asio::ip::tcp::socket> c, std::int32_t maxPacket)
        : client(std::move(c)), buffer(BufferSize), reader(maxPacket) {}

    std::shared_ptr<asio::ip::tcp::socket> client;
    std::int64_t totalBytesRead = 0;
    std::string readType;
    std::vector<std::uint8_t> buffer;
    FrameReader reader;
};

}  // namespace canopy
