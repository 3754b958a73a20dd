/*
 * Runs the chat connection as a chain of asynchronous steps: TryConnect starts a connect,
 * ConnectCallback starts the writer and the first read, and TCPReadCallBack feeds the bytes to the
 * frame reader, whose Sink passes responses to SocketEventHandle, before it starts the next read.
 * The mutex guards the client, the stream flag and the shutdown flag. It is not recursive, so code
 * that logs, hands over responses or calls another locking method mostly releases it first.
 * Completions compare their own client with tcpclient_, so one left over from a replaced
 * connection changes nothing.
 */
#include "net/ChatSocket.h"

#include <stdexcept>
#include <utility>

#include "net/APIS.h"
#include "net/ClientResponse.h"
#include "net/SocketEventHandle.h"
#include "net/SocketSupport.h"
#include "platform/log/Debug.h"
#include "platform/process/ProcessSingleton.h"

namespace canopy {

// Lives for one read: TCPReadCallBack makes a new one for each block of bytes, so `full` starts
// false each time.
class ChatSocket::Sink : public FrameSink {
public:
    // Set once the dispatcher refused a response for a full queue; the rest of the read is dropped
    // and the connection closes.
    bool full = false;

    void OnFrame(const ResponseFrame& frame) {
        if (frame.flag != 1 || full) {
            return;
        }
        ClientResponse response;
        response.headCode = frame.headCode;
        // The status travels as text here, for example 7 becomes "7"; response.status itself keeps
        // its default 0.
        response.message = std::to_string(frame.status);
        response.bytes.assign(frame.message, frame.message + frame.messageLen);
        Debug::Log("chat.headCode = " + std::to_string(frame.headCode) +
                   "  sound.lenght =   " + std::to_string(frame.messageLen));
        full = SocketEventHandle::AddResponseToInstance(std::move(response)) ==
               SocketEventHandle::Handover::QueueFull;
    }
};

ChatSocket& ChatSocket::getInstance() {
    // Kept and never destroyed, as CustomSocket's: its worker threads may outlive static destructors.
    return ProcessSingleton<ChatSocket, SingletonReset::Kept>::Get();
}

// Two worker threads run the completions. The pool must exist before the writer and the first
// socket, which are both built on it.
ChatSocket::ChatSocket()
    : pool_(2),
      writer_(pool_.get_executor(), WriteLimits{},
              [this](const std::string& reason) { CloseForFailure("write failed: " + reason); }),
      tcpclient_(std::make_shared<Socket>(pool_)) {}

// NOLINTNEXTLINE(bugprone-exception-escape): only a failing lock, timer or join throws
ChatSocket::~ChatSocket() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        writer_.Stop();
        detail::DropClient(tcpclient_);
        hasStream_ = false;
        if (retry_)
            retry_->cancel();
    }
    // Joined after the lock is released: handlers still finishing need the mutex to see
    // shuttingDown_, and joining while holding it would deadlock.
    pool_.join();
}

bool ChatSocket::isConnected() const {
    std::lock_guard lock(mutex_);
    return hasStream_;
}

void ChatSocket::Connect() {
    Connect(APIS::chatSocketUrl, APIS::chatSocketPort);
}

void ChatSocket::Connect(const std::string& host, std::int32_t port) {
    attempts_ = 0;
    TryConnect(host, port, 1);
}

// Attempts are numbered from 1. Only an exception thrown while starting leads to a retry; a
// connect that fails later ends in ConnectCallback, which does not try again. With port 70000 each
// start throws, so attempts 1 and 2 set the timer and attempt 3 gives up.
void ChatSocket::TryConnect(const std::string& host, std::int32_t port, int attempt) {
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_)
            return;
        try {
            // The address is checked before the old client is dropped, so a bad host or port
            // leaves an existing connection as it was.
            if (host.empty())
                throw std::invalid_argument("no chat-server address is set");
            if (port < 1 || port > 65535) {
                throw std::invalid_argument("chat-server port " + std::to_string(port) +
                                            " is outside 1..65535");
            }
            writer_.Stop();
            detail::DropClient(tcpclient_);
            hasStream_ = false;
            tcpclient_ = std::make_shared<Socket>(pool_);
            auto client = tcpclient_;
            // The first lambda tells whether this attempt is still current: it turns false at
            // shutdown or once tcpclient_ holds another socket.
            detail::ResolveAndConnect(
                pool_, mutex_, client, host, port,
                [this, client] { return !shuttingDown_ && client == tcpclient_; },
                [this, client](const asio::error_code& ec) { ConnectCallback(client, ec); });
        } catch (const std::exception& e) {
            failure = e.what();
            // Retried a bounded number of times with a pause, not at once and forever.
            if (attempt < kConnectAttempts) {
                if (!retry_)
                    retry_ = std::make_unique<asio::steady_timer>(pool_);
                retry_->expires_after(kRetryPause);
                // Host and port are captured by value because the caller's strings may be gone
                // when the timer fires. A cancelled wait arrives with an error and starts nothing.
                retry_->async_wait([this, host, port, attempt](const asio::error_code& ec) {
                    if (!ec)
                        TryConnect(host, port, attempt + 1);
                });
            }
        }
    }
    if (!failure.empty()) {
        Debug::LogError("ChatSocket: connect attempt " + std::to_string(attempt) + " of " +
                        std::to_string(kConnectAttempts) + " failed: " + failure);
    }
    ++attempts_;  // counted once the attempt has been reported
}

void ChatSocket::ConnectCallback(const std::shared_ptr<Socket>& client, const asio::error_code& ec) {
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_ || client != tcpclient_)
            return;
        if (ec || !client->is_open()) {
            asio::error_code ignored;
            client->close(ignored);
            // Clearing the pointer matters to sendMsg, which starts a new connect only when there
            // is no client.
            tcpclient_.reset();
            hasStream_ = false;
            failure = ec ? ec.message() : std::string("the connection was not established");
        } else {
            asio::error_code ignored;
            client->set_option(asio::ip::tcp::no_delay(true), ignored);
            hasStream_ = true;
            writer_.Start(client);
            // The lock is still held, so a read that completes at once waits until this setup is
            // finished.
            StartRead(std::make_shared<StateObject>(client, FrameReader::kDefaultMaxPacket));
            Debug::Log("聊天服务器已经连接!");
        }
    }
    if (!failure.empty()) {
        Debug::LogError("ChatSocket: connect failed: " + failure);
    }
}

void ChatSocket::StartRead(const std::shared_ptr<StateObject>& state) {
    state->client->async_read_some(
        asio::buffer(state->buffer),
        [this, state](const asio::error_code& ec, std::size_t k) { TCPReadCallBack(state, ec, k); });
}

void ChatSocket::TCPReadCallBack(const std::shared_ptr<StateObject>& state, const asio::error_code& ec,
                                 std::size_t k) {
    std::string failure;
    bool serverClosed = false;
    std::string cut;
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_ || state->client != tcpclient_ || !hasStream_)
            return;
        // End of stream, or a read of zero bytes without an error, means the server closed. The
        // closed client stays in tcpclient_, so sendMsg then drops requests, while a direct
        // SendData reconnects.
        if (ec == asio::error::eof || (!ec && k == 0)) {
            asio::error_code ignored;
            writer_.Stop();
            state->client->close(ignored);
            hasStream_ = false;
            serverClosed = true;
            cut = state->reader.CutShort();
        } else if (ec) {
            failure = ec.message();
        } else {
            state->totalBytesRead += static_cast<std::int64_t>(k);
        }
    }
    if (serverClosed) {
        if (!cut.empty()) {
            Debug::LogError("ChatSocket: " + cut);  // the half packet is dropped, and said so
        }
        showMessageTip("客户端被动断开聊天服务器");
        return;
    }
    if (!failure.empty()) {
        Debug::LogError("socket exception:" + failure);
        DisConnect();
        return;
    }
    Sink sink;
    // Parsed without the lock, since the sink calls into the dispatcher. The reader stays with one
    // thread at a time because the next read starts only after this returns.
    const bool ok = state->reader.Feed(state->buffer.data(), k, sink);
    if (sink.full) {
        CloseForFailure("more responses than the dispatcher holds are waiting (at most " + ResponsesBound() +
                        "); the server sends faster than the game takes them");
        ++completedReads_;
        return;
    }
    ++completedReads_;
    if (!ok) {
        Debug::LogError("socket exception:" + state->reader.error());
        DisConnect();
        return;
    }
    // Checked again because the connection may have been closed or replaced while the lock was
    // free during parsing.
    std::lock_guard lock(mutex_);
    if (!shuttingDown_ && state->client == tcpclient_ && hasStream_) {
        StartRead(state);
    }
}

void ChatSocket::sendMsg(ChatRequest& client) {
    bool connect = false;
    bool connected = false;
    {
        std::lock_guard lock(mutex_);
        connect = !tcpclient_;
        connected = hasStream_;
    }
    // Connect runs outside the lock because TryConnect takes it again.
    if (connect) {
        Connect();
        return;
    }
    if (connected) {
        SendData(client.ToBytes());
    }
}

void ChatSocket::SendData(const std::vector<std::uint8_t>& data) {
    bool connect = false;
    {
        std::lock_guard lock(mutex_);
        connect = !hasStream_ || !tcpclient_;
    }
    if (connect) {
        Connect();
        return;
    }
    // A refused push has disconnected through the queue's failure callback already.
    (void)writer_.Push(data);
}

void ChatSocket::showMessageTip(const std::string& message) {
    detail::ShowTip(message);
}

// Reached from the write queue's failure callback and from a full dispatcher queue. During
// shutdown it stays silent, so the destructor raises no disconnect notice.
void ChatSocket::CloseForFailure(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_)
            return;
    }
    Debug::LogError("ChatSocket: " + reason + "; closing the connection");
    DisConnect();
    SocketEventHandle::NoticeDisConectToInstance();
}

std::string ChatSocket::ResponsesBound() {
    // The lease is held while the limits are read; without a live dispatcher the log shows "?" in
    // place of the numbers.
    const SocketEventHandle::Lease live = SocketEventHandle::getInstance();
    if (!live)
        return "?";
    return std::to_string(live->limits.maxQueued) + " responses, " +
           std::to_string(live->limits.maxQueuedBytes) + " bytes";
}

void ChatSocket::DisConnect() {
    std::lock_guard lock(mutex_);
    writer_.Stop();
    detail::DropClient(tcpclient_);
    hasStream_ = false;
}

}  // namespace canopy
