/*
 * Keeps a deque of buffers and at most one running write for the current client, that of the front
 * buffer. Push starts a write when none is running; Written removes the finished buffer and starts
 * the next until the deque is empty. A timer beside each write watches for a stall. Handlers carry
 * the generation they began in, and Reset raises that number, so those of an earlier client leave
 * the new state alone.
 */
#include "net/WriteQueue.h"

#include <asio/write.hpp>

#include <algorithm>
#include <utility>

namespace canopy {

WriteQueue::WriteQueue(const asio::any_io_executor& executor, WriteLimits limits, FailureCallback onFailure)
    : limits_(limits), onFailure_(std::move(onFailure)), stall_(executor) {}

void WriteQueue::Start(std::shared_ptr<Socket> client) {
    std::lock_guard lock(mutex_);
    Reset(std::move(client));
}

void WriteQueue::Stop() {
    std::lock_guard lock(mutex_);
    Reset(nullptr);
}

void WriteQueue::Reset(std::shared_ptr<Socket> client) {
    ++generation_;
    client_ = std::move(client);
    pending_.clear();
    queued_ = 0;
    writing_ = false;
    // The cancel can come too late for a timer handler that is already due; the raised generation
    // stops that one.
    stall_.cancel();
}

std::size_t WriteQueue::queuedBytes() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

bool WriteQueue::Push(std::vector<std::uint8_t> bytes) {
    std::string refused;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        generation = generation_;
        if (!client_) {
            return false;  // stopped: the connection has spoken about its close already
        }
        // Subtracting from the bound avoids the wraparound that adding two unsigned sizes could
        // give. With a bound of 100 and 70 bytes queued, 30 more fit and 31 are refused.
        if (bytes.size() > limits_.maxQueued - std::min(queued_, limits_.maxQueued)) {
            refused = "the send buffer is full: " + std::to_string(queued_) +
                      " bytes wait for the peer and " + std::to_string(bytes.size()) +
                      " more would pass the bound of " + std::to_string(limits_.maxQueued);
        } else {
            queued_ += bytes.size();
            pending_.push_back(std::move(bytes));
            if (!writing_) {
                WriteFront();
            }
            return true;
        }
    }
    // Called after the lock is released, because Fail locks the same mutex. The generation read
    // earlier keeps it from ending a connection started in between.
    Fail(generation, refused);
    return false;
}

// Needs a client and a non-empty deque. The handler holds its own share of the socket, which
// therefore outlives a Reset while the write is pending.
void WriteQueue::WriteFront() {
    writing_ = true;
    const std::uint64_t generation = generation_;
    // The front buffer stays in the deque, unmoved, until its write completes.
    asio::async_write(*client_, asio::buffer(pending_.front()),
                      [this, generation, client = client_](const asio::error_code& ec, std::size_t n) {
                          Written(generation, ec, n);
                      });
    Watch(generation, progress_);
}

void WriteQueue::Watch(std::uint64_t generation, std::uint64_t progress) {
    // Setting a new expiry cancels the previous wait, whose handler then receives
    // operation_aborted and returns.
    stall_.expires_after(limits_.stallTimeout);
    stall_.async_wait([this, generation, progress](const asio::error_code& ec) {
        if (ec == asio::error::operation_aborted) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            // The timer may expire just as its write completes. If it was armed at progress 4 and
            // that write has finished, progress_ is 5 and nothing happens.
            if (generation != generation_ || !writing_ || progress != progress_) {
                return;
            }
        }
        Fail(generation, "the peer took no data for " + std::to_string(limits_.stallTimeout.count()) +
                             " ms while " + std::to_string(queuedBytes()) + " bytes waited");
    });
}

void WriteQueue::Written(std::uint64_t generation, const asio::error_code& ec, std::size_t n) {
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) {
            return;
        }
        if (!ec) {
            // A write without error has sent the whole buffer, so n equals the size Push added.
            queued_ -= n;
            pending_.pop_front();
            ++progress_;
            if (pending_.empty()) {
                writing_ = false;
                stall_.cancel();
            } else {
                WriteFront();
            }
            return;
        }
    }
    Fail(generation, ec.message());
}

void WriteQueue::Fail(std::uint64_t generation, const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) {
            return;  // stopped or restarted meanwhile: that has been dealt with
        }
        // Raising the generation here means that when a write error and a stall hit the same
        // connection, only the first is reported.
        Reset(nullptr);
    }
    onFailure_(reason);
}

}  // namespace canopy
