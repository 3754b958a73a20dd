#pragma once
// The client side of the long-lived game-server connection. Requests are framed by ClientRequest and
// queued for writing on the connection's worker threads (WriteQueue), so a send never blocks the
// caller: a server that stops reading fills a bounded send buffer or stalls past a timeout, and the
// connection is then closed with the close event. The response stream is read on worker threads of the
// connection's own pool, reassembled by FrameReader and delivered through ResiveSocketCallBack (code
// and text) on those threads — handlers that touch the scene pass their work to the main thread
// (ThreadHelper). A watchdog, started by the first response whose lens is 16 (the heartbeat reply),
// closes the connection after fifteen of its ticks (20 s each) pass without a response header.
//
// Threads: every call on the socket object (connect, read start, close) and the connection state are
// guarded by one lock, never held while waiting on the peer; the write queue has a lock of its own.
// Events and the dispatcher are called outside them, so a handler may call back into the connection. The
// process has one instance (getInstance); tools and tests may make their own.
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

#include "net/ClientRequest.h"
#include "net/ClientResponse.h"
#include "net/FrameReader.h"
#include "net/SocketEvent.h"
#include "net/StateObject.h"
#include "net/WriteQueue.h"

namespace canopy {

// Settings of a game-server connection, given when it is made; the process's connection
// (getInstance) runs with the defaults.
struct CustomSocketOptions {
    std::chrono::milliseconds watchdogInterval{20000};  // one watchdog tick
    int watchdogTicks = 15;                             // silent ticks before the connection is closed
    std::int32_t maxPacket = FrameReader::kDefaultMaxPacket;
    int workerThreads = 2;
    WriteLimits writeLimits;  // send buffer bound and the longest wait for the server to take data
};

class CustomSocket {
public:
    // The process's game-server connection, made on first use (any thread).
    static CustomSocket& getInstance();

    explicit CustomSocket(CustomSocketOptions options = {});
    // NOLINTNEXTLINE(bugprone-exception-escape): only a failing lock, timer or join throws
    ~CustomSocket();
    CustomSocket(const CustomSocket&) = delete;
    CustomSocket& operator=(const CustomSocket&) = delete;

    // Starts an asynchronous connect to APIS::socketUrl : APIS::socketPort and returns at once. Ignored
    // (with a warning) while a connect is under way or the connection is up.
    void Connect();
    void Connect(const std::string& host, std::int32_t port);

    // Throws RequestTooLargeError (nothing is sent) for a content over 32767 UTF-8 bytes.
    void sendMsg(ClientRequest& client);
    // Queues the bytes and returns at once. Without a connection: logged and closeSocket(). A full
    // send buffer, a stalled server or a failed write: logged and closeSocket() (on a worker thread
    // for the last two).
    void SendData(const std::vector<std::uint8_t>& data);
    // Queues the heartbeat; false (and the dispatcher told of the disconnect) without a connection
    // or when the send buffer is full.
    bool sendHeadData();
    // Queues a TIP_MESSAGE response with `message` at the dispatcher, when one is live.
    void showMessageTip(const std::string& message);

    // Drops the client and the stream; no event.
    void DisConnect();
    // DisConnect, not connected, then CloseSocketCallBack.
    void closeSocket();
    void closeSocketWithOutCallBack();

    // (headCode, message) of every delivered response, on a worker thread.
    SocketEvent<std::int32_t, const std::string&> ResiveSocketCallBack;
    SocketEvent<> CloseSocketCallBack;
    // The whole record, status included (for tools); raised right after ResiveSocketCallBack.
    SocketEvent<const ClientResponse&> ResponseCallBack;

    [[nodiscard]] bool isConnected() const { return isConnected_; }
    [[nodiscard]] bool isConnectErro() const { return isConnectErro_; }
    [[nodiscard]] bool isConnectBusy() const { return isConnectBusy_; }
    [[nodiscard]] int disConnectCount() const { return disConnectCount_; }
    [[nodiscard]] bool hasStartTimer() const;
    // Read completions fully processed so far (for callers that pace a peer, like tests).
    [[nodiscard]] std::uint64_t completedReads() const { return completedReads_; }
    // Connects that succeeded so far: tells "never reached" from "reached and closed since".
    [[nodiscard]] std::uint64_t establishedConnections() const { return established_; }
    [[nodiscard]] std::string lastError() const;
    [[nodiscard]] const std::vector<std::uint8_t>& headBytes() const { return headBytes_; }

private:
    class Sink;
    using Socket = asio::ip::tcp::socket;

    void ConnectCallback(const std::shared_ptr<Socket>& client, const asio::error_code& ec);
    void asyncread(const std::shared_ptr<Socket>& client);      // lock held
    void StartRead(const std::shared_ptr<StateObject>& state);  // lock held
    void TCPReadCallBack(const std::shared_ptr<StateObject>& state, const asio::error_code& ec,
                         std::size_t k);
    void startTimer();    // lock held
    void ScheduleTick();  // lock held
    void timeout(const asio::error_code& ec);
    void NoteError(const std::string& text);
    void WriteFailed(const std::string& reason);

    // Declared first so it is destroyed last: the sockets and the timer live in its context.
    asio::thread_pool pool_;
    CustomSocketOptions options_;
    std::vector<std::uint8_t> headBytes_;
    WriteQueue writer_;

    mutable std::mutex mutex_;
    std::shared_ptr<Socket> tcpclient_;
    bool noDelay_ = false;    // the current client gets no-delay once connected
    bool hasStream_ = false;  // connected and reading
    bool hasStartTimer_ = false;
    bool shuttingDown_ = false;
    std::unique_ptr<asio::steady_timer> t_;
    std::string lastError_;

    std::atomic<bool> isConnected_{false};
    std::atomic<bool> isConnectErro_{false};
    std::atomic<bool> isConnectBusy_{false};
    std::atomic<int> disConnectCount_{0};
    std::atomic<std::uint64_t> completedReads_{0};
    std::atomic<std::uint64_t> established_{0};
};

}  // namespace canopy
