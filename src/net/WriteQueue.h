#pragma once
// The sending side of one TCP connection. Bytes are queued and written asynchronously, in order, on
// the connection's worker threads, so a send never waits for the peer. The queue holds at most
// `maxQueued` bytes; a send that would pass that, or a peer that takes nothing for `stallTimeout`
// while bytes wait, ends the queue's connection: the queue stops and reports the reason through the
// failure callback (on the sender's thread for a full queue, else on a worker thread, never under
// the queue's lock), and the connection closes itself.
//
// Threads: any thread may Push; Start and Stop come from the connection (under its own lock, which
// the queue never takes).
#include <asio/any_io_executor.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace canopy {

// Bounds that end a connection whose peer stops reading, instead of queueing without end.
struct WriteLimits {
    std::size_t maxQueued = std::size_t{8} * 1024 * 1024;  // bytes waiting to be written
    std::chrono::milliseconds stallTimeout{10000};         // longest wait for the peer to take data
};

class WriteQueue {
public:
    using Socket = asio::ip::tcp::socket;
    using FailureCallback = std::function<void(const std::string& reason)>;

    WriteQueue(const asio::any_io_executor& executor, WriteLimits limits, FailureCallback onFailure);
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Writes go to `client` from now on; anything queued for an earlier client is dropped.
    void Start(std::shared_ptr<Socket> client);
    // Drops what waits and ignores the completions of writes under way (the socket is being closed).
    void Stop();

    // Queues `bytes`. False, with the reason given to the failure callback, when the queue is stopped
    // or would hold more than its bound; nothing of `bytes` is then sent.
    bool Push(std::vector<std::uint8_t> bytes);

    // Bytes queued and not yet written.
    [[nodiscard]] std::size_t queuedBytes() const;

private:
    void Reset(std::shared_ptr<Socket> client);  // lock held
    void WriteFront();                           // lock held
    void Written(std::uint64_t generation, const asio::error_code& ec, std::size_t n);
    void Watch(std::uint64_t generation, std::uint64_t progress);  // lock held
    void Fail(std::uint64_t generation, const std::string& reason);

    WriteLimits limits_;
    FailureCallback onFailure_;
    mutable std::mutex mutex_;
    std::shared_ptr<Socket> client_;
    std::deque<std::vector<std::uint8_t>> pending_;
    std::size_t queued_ = 0;
    bool writing_ = false;
    std::uint64_t generation_ = 0;  // bumped by Start and Stop: older completions are ignored
    std::uint64_t progress_ = 0;    // bumped by every completed write
    asio::steady_timer stall_;
};

}  // namespace canopy
