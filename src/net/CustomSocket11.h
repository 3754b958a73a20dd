#pragma once
// The older, minimal game-server client: connects synchronously when made, sends ClientRequest
// packets, and reads responses in the older layout
//   flag (1) | length (4, unused) | headCode (4) | status (4) | message length (2) | message
// from the start of each receive. It parses only the bytes a receive actually delivered: every whole
// response in them goes to the dispatcher; a cut one is an error that closes the socket (this client
// does not join pieces; CustomSocket does). A response the dispatcher's full queue refuses closes the
// socket too, with an error naming the queue's bounds, and reports the disconnect to the dispatcher.
#include <asio/ip/tcp.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ClientRequest.h"

namespace canopy {

class CustomSocket11 {
public:
    static constexpr std::size_t kReceiveBufferSize = 32768;
    static constexpr std::size_t kHeaderSize = 15;

    // Made and connected to APIS::socketUrl : APIS::simpleSocketPort on first call.
    static CustomSocket11& getInstance();

    CustomSocket11(const std::string& host, std::int32_t port);
    ~CustomSocket11();
    CustomSocket11(const CustomSocket11&) = delete;
    CustomSocket11& operator=(const CustomSocket11&) = delete;

    // Nothing without a socket; on a socket that never connected the write error reaches the caller.
    void sendMsg(ClientRequest& msg);
    void closeSocket();

    [[nodiscard]] bool isReceiving() const { return receiving_; }
    [[nodiscard]] std::uint64_t completedReceives() const { return completedReceives_; }

private:
    // The one instance of getInstance, at the deployment settings' address.
    static CustomSocket11* MakeForSettings();
    void StartReceive();  // lock held
    void ReceiveCallBack(const asio::error_code& ec, std::size_t received);
    // The dispatcher's queue bounds, for the error of a refused response.
    static std::string ResponsesBound();

    asio::thread_pool pool_;  // first, so it is destroyed last
    std::mutex mutex_;
    std::unique_ptr<asio::ip::tcp::socket> socket;
    std::vector<std::uint8_t> m_receiveBuffer;
    bool shuttingDown_ = false;
    std::atomic<bool> receiving_{false};
    std::atomic<std::uint64_t> completedReceives_{0};
};

}  // namespace canopy
