#pragma once
// The chat-server connection (voice messages). Requests have the chat layout (ChatRequest); the
// response stream uses the game server's framing, and each response with flag 1 goes to the
// dispatcher as a ClientResponse whose `bytes` are the data and whose `message` is the status in
// decimal. No watchdog and no events of its own. Threads as in CustomSocket: socket calls and state
// under one lock, completions on the connection's own worker threads, requests written through a
// bounded queue (a server that does not drain it is disconnected). Responses wait in the
// dispatcher's bounded queue: a server sending more than it holds is disconnected the same way. Such
// a close is logged as an error and announced through the dispatcher's disconnect notice.
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ChatRequest.h"
#include "net/FrameReader.h"
#include "net/StateObject.h"
#include "net/WriteQueue.h"

namespace canopy {

class ChatSocket {
public:
    // A connect whose start fails is tried again this many times in all, this far apart.
    static constexpr int kConnectAttempts = 3;
    static constexpr std::chrono::milliseconds kRetryPause{500};

    static ChatSocket& getInstance();

    ChatSocket();
    // NOLINTNEXTLINE(bugprone-exception-escape): only a failing lock, timer or join throws
    ~ChatSocket();
    ChatSocket(const ChatSocket&) = delete;
    ChatSocket& operator=(const ChatSocket&) = delete;

    // Replaces the client by a new one (no-delay) and starts an asynchronous connect to
    // APIS::chatSocketUrl : APIS::chatSocketPort.
    void Connect();
    void Connect(const std::string& host, std::int32_t port);
    // Without a client: starts a connect and drops the request; connected: sends it; else drops it.
    void sendMsg(ChatRequest& client);
    // Without a stream: starts a connect instead.
    void SendData(const std::vector<std::uint8_t>& data);
    void showMessageTip(const std::string& message);
    void DisConnect();
    void closeSocket() { DisConnect(); }

    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] std::uint64_t completedReads() const { return completedReads_; }
    // Connect starts tried since the last successful start (retries included).
    [[nodiscard]] int connectAttempts() const { return attempts_; }

private:
    class Sink;
    using Socket = asio::ip::tcp::socket;

    void TryConnect(const std::string& host, std::int32_t port, int attempt);
    void ConnectCallback(const std::shared_ptr<Socket>& client, const asio::error_code& ec);
    void StartRead(const std::shared_ptr<StateObject>& state);  // lock held
    // Logs the reason, disconnects and tells the dispatcher (not under the lock).
    void CloseForFailure(const std::string& reason);
    static std::string ResponsesBound();
    void TCPReadCallBack(const std::shared_ptr<StateObject>& state, const asio::error_code& ec,
                         std::size_t k);

    asio::thread_pool pool_;  // first, so it is destroyed last
    WriteQueue writer_;
    mutable std::mutex mutex_;
    std::shared_ptr<Socket> tcpclient_;
    bool hasStream_ = false;
    bool shuttingDown_ = false;
    std::unique_ptr<asio::steady_timer> retry_;
    std::atomic<int> attempts_{0};
    std::atomic<std::uint64_t> completedReads_{0};
};

}  // namespace canopy
