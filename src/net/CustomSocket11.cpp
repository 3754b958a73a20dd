/*
 * Connects with blocking calls in the constructor, then runs a receive chain on a one-thread pool:
 * StartReceive posts one read, and ReceiveCallBack parses what it delivered, hands responses of
 * flag 1 to the dispatcher and posts the next read. A failure found there ends the chain by
 * closing the socket, and nothing here reconnects. One mutex guards the socket and the shutdown
 * flag; the receive buffer is parsed outside it, since no read is pending then.
 */
#include "net/CustomSocket11.h"

#include <asio/connect.hpp>
#include <asio/write.hpp>

#include "net/APIS.h"
#include "net/ClientResponse.h"
#include "net/FrameReader.h"
#include "net/SocketEventHandle.h"
#include "platform/log/Debug.h"
#include "platform/process/ProcessSingleton.h"

namespace canopy {

CustomSocket11& CustomSocket11::getInstance() {
    // Kept and never destroyed, as CustomSocket's: its worker thread may outlive static destructors.
    return ProcessSingleton<CustomSocket11, SingletonReset::Kept, &CustomSocket11::MakeForSettings>::Get();
}

CustomSocket11* CustomSocket11::MakeForSettings() {
    return new CustomSocket11(APIS::socketUrl, APIS::simpleSocketPort);
}

// Resolve and connect failures are logged, not thrown: the object then exists without a receive
// chain, and its socket pointer stays non-null.
CustomSocket11::CustomSocket11(const std::string& host, std::int32_t port)
    : pool_(1), m_receiveBuffer(kReceiveBufferSize) {
    socket = std::make_unique<asio::ip::tcp::socket>(pool_);
    if (host.empty()) {
        Debug::LogError("argumentNullException: = no game-server address is set");
        return;
    }
    asio::error_code ec;
    asio::ip::tcp::resolver resolver(pool_);
    auto endpoints = resolver.resolve(host, std::to_string(port), ec);
    if (!ec) {
        asio::connect(*socket, endpoints, ec);
    }
    if (ec) {
        Debug::LogError("SocketException  == " + ec.message());
        return;
    }
    std::lock_guard lock(mutex_);
    StartReceive();
}

// Closing the socket cancels the pending read, and shuttingDown_ keeps a running callback from
// posting another, so join can return. The lock is released first because that callback needs it
// to finish.
CustomSocket11::~CustomSocket11() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        if (socket) {
            asio::error_code ignored;
            socket->close(ignored);
        }
    }
    pool_.join();
}

void CustomSocket11::StartReceive() {
    receiving_ = true;
    socket->async_read_some(asio::buffer(m_receiveBuffer),
                            [this](const asio::error_code& ec, std::size_t n) { ReceiveCallBack(ec, n); });
}

void CustomSocket11::ReceiveCallBack(const asio::error_code& ec, std::size_t received) {
    std::string failure;
    bool queueFull = false;
    {
        std::lock_guard lock(mutex_);
        // A read cancelled by closeSocket or the destructor ends here, with no error logged and no
        // count added to completedReceives_.
        if (shuttingDown_ || !socket || !socket->is_open()) {
            receiving_ = false;
            return;
        }
        if (ec) {
            failure = ec.message();
        } else {
            asio::error_code aec;
            const std::size_t waiting = socket->available(aec);
            Debug::Log("socket.Available === >>>  " + std::to_string(waiting));
        }
    }
    const std::uint8_t* b = m_receiveBuffer.data();
    std::size_t pos = 0;
    while (failure.empty() && pos < received) {
        const std::size_t left = received - pos;
        if (left < kHeaderSize) {
            failure = "a response was cut after " + std::to_string(left) + " of its 15 header bytes";
            break;
        }
        const std::uint8_t flag = b[pos];
        // The four bytes after the flag are skipped: with pos at 20, headCode is read at 25,
        // status at 29 and the message length at 33.
        const std::int32_t headCode = FrameReader::ReadInt(b + pos + 5);
        const std::int32_t status = FrameReader::ReadInt(b + pos + 9);
        const std::int16_t m = FrameReader::ReadShort(b + pos + 13);
        Debug::Log("response.flag = " + std::to_string(flag));
        if (m < 0) {
            failure = "negative message length " + std::to_string(m);
            break;
        }
        // With m = 20 the response needs 35 bytes; if 30 are left it fails as cut, though earlier
        // responses of this read have already been handed over.
        if (left < kHeaderSize + static_cast<std::size_t>(m)) {
            failure = "a response of " + std::to_string(kHeaderSize + static_cast<std::size_t>(m)) +
                      " bytes was cut after " + std::to_string(left);
            break;
        }
        if (flag == 1) {
            ClientResponse response;
            response.headCode = headCode;
            response.status = status;
            response.message.assign(reinterpret_cast<const char*>(b + pos + kHeaderSize),
                                    static_cast<std::size_t>(m));
            Debug::Log("response.headCode = " + std::to_string(headCode) +
                       "  response.message =   " + response.message);
            if (SocketEventHandle::AddResponseToInstance(std::move(response)) ==
                SocketEventHandle::Handover::QueueFull) {
                failure = "more responses than the dispatcher holds are waiting (at most " +
                          ResponsesBound() +
                          "); the server sends faster than the game takes them; closing the connection";
                queueFull = true;
                break;
            }
        }
        // Reached for other flags too, which deliver nothing: a response with m = 5 moves pos by
        // 20 whatever its flag.
        pos += kHeaderSize + static_cast<std::size_t>(m);
    }
    if (failure.empty() && received == 0) {
        failure = "the server closed the connection";
    }
    std::unique_lock lock(mutex_);
    if (!failure.empty()) {
        Debug::LogError("socket exception " + failure);
        asio::error_code ignored;
        socket->close(ignored);
        receiving_ = false;
        ++completedReceives_;
        // The mutex is not recursive, so it is released before the dispatcher hears of the loss; a
        // handler calling closeSocket on this thread would otherwise lock it twice.
        lock.unlock();
        if (queueFull) {
            // The responses refused are lost to the game: it hears of it as of a lost connection.
            SocketEventHandle::NoticeDisConectToInstance();
        }
        return;
    }
    ++completedReceives_;
    // closeSocket may have run while the buffer was parsed without the lock, so the socket is
    // checked again before the next read.
    if (!shuttingDown_ && socket->is_open()) {
        StartReceive();
    }
}

std::string CustomSocket11::ResponsesBound() {
    const SocketEventHandle::Lease live = SocketEventHandle::getInstance();
    if (!live) {
        return "?";
    }
    return std::to_string(live->limits.maxQueued) + " responses, " +
           std::to_string(live->limits.maxQueuedBytes) + " bytes";
}

// The lock is held through the blocking write, so packets sent from several threads go out whole,
// one after another.
void CustomSocket11::sendMsg(ClientRequest& msg) {
    std::lock_guard lock(mutex_);
    if (!socket) {
        return;
    }
    Debug::Log("sendMsg  ==>>  " + std::to_string(msg.headCode) + "  content ==> " + msg.messageContent);
    const std::vector<std::uint8_t> bytes = msg.ToBytes();
    asio::write(*socket, asio::buffer(bytes.data(), static_cast<std::size_t>(msg.totelLenght)));
}

void CustomSocket11::closeSocket() {
    std::lock_guard lock(mutex_);
    if (socket) {
        asio::error_code ignored;
        socket->close(ignored);
    }
}

}  // namespace canopy
