#include "net/CustomSocket.h"

#include <stdexcept>
#include <utility>

#include "net/HeadRequest.h"
#include "net/SocketEventHandle.h"
#include "net/SocketSupport.h"
#include "platform/log/Debug.h"
#include "platform/process/ProcessSingleton.h"
#include "scene/debug/DebugObject.h"

namespace canopy {
namespace {

// Characters the text decodes to, counted as the UTF-16 units a managed string would hold (code
// points above U+FFFF count twice); the receive log reports this beside the byte count.
std::size_t DecodedLength(const std::string& utf8) {
    // An ASCII letter, a three-byte character and a four-byte one make 8 bytes but 1 + 1 + 2 = 4
    // units. A stray continuation byte matches no branch, keeps step 1 and counts as one unit.
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t step = 1;
        if (c >= 0xF0 && c <= 0xF4) {
            step = 4;
        } else if (c >= 0xE0) {
            step = 3;
        } else if (c >= 0xC2 && c < 0xE0) {
            step = 2;
        }
        if (i + step > utf8.size()) {
            step = 1;  // a cut sequence decodes to one replacement character
        }
        units += step == 4 ? 2 : 1;
        i += step;
    }
    return units;
}

void LogBoth(const std::string& line) {
    Debug::Log(line);
    DebugObject::Log(line);
}

}  // namespace

// Turns what the reader finds into the connection's log lines, watchdog resets and events.
class CustomSocket::Sink : public FrameSink {
public:
    explicit Sink(CustomSocket& owner) : owner_(owner) {}

    void OnHeader(std::int32_t lens) {
        // The reset depends neither on lens nor on the flag that OnFrame tests, and the counter is
        // atomic, so it is done before taking the lock.
        owner_.disConnectCount_ = 0;
        if (lens == 16) {
            // Feed runs without mutex_, but startTimer needs it. Testing and setting
            // hasStartTimer_ under the same lock makes the watchdog start only once.
            std::lock_guard lock(owner_.mutex_);
            if (!owner_.hasStartTimer_ && !owner_.shuttingDown_) {
                owner_.startTimer();
                owner_.hasStartTimer_ = true;
            }
        }
    }

    void OnJoinStart(std::size_t held, std::size_t added) {
        Debug::Log("Socket  开始粘合包  sources.Length= " + std::to_string(held) +
                   "add dd.Length=" + std::to_string(added));
    }

    void OnJoinReady(bool shortHead, std::size_t held) {
        Debug::Log((shortHead ? "Socket  开始带5长度的粘包  sources.Length= "
                              : "Socket  粘合包完成  sources.Length= ") +
                   std::to_string(held));
    }

    void OnSplit(std::int32_t lens, std::size_t total, std::size_t remaining, std::size_t position) {
        Debug::Log("Socket  开始分包  lens= " + std::to_string(lens) +
                   "buffers.BaseStream.Length=" + std::to_string(total));
        Debug::Log("LeftLength=" + std::to_string(remaining) + "buffers.BaseStream.Length=" +
                   std::to_string(total) + "buffers.BaseStream.Position=" + std::to_string(position));
    }

    void OnFrame(const ResponseFrame& frame) {
        if (frame.flag != 1) {
            return;
        }
        ClientResponse response;
        response.headCode = frame.headCode;
        response.status = frame.status;
        // Copied by explicit length, so zero bytes inside the text are kept and the handlers get a
        // string of their own.
        response.message.assign(reinterpret_cast<const char*>(frame.message),
                                static_cast<std::size_t>(frame.messageLen));
        LogBoth("response  lens = " + std::to_string(frame.lens) + " headcode =       " +
                std::to_string(frame.headCode) + "       messageLen = " + std::to_string(frame.messageLen) +
                " resultByteLength = " + std::to_string(response.message.size()) +
                " messageStrLength = " + std::to_string(DecodedLength(response.message)) +
                " response.message =   " + response.message);
        // No lock is held here, so a handler may send, close or reconnect. The next read starts
        // only after the handlers return, so a slow one holds back further input.
        owner_.ResiveSocketCallBack.Invoke(response.headCode, response.message);
        owner_.ResponseCallBack.Invoke(response);
    }

private:
    CustomSocket& owner_;
};

CustomSocket& CustomSocket::getInstance() {
    // Kept by the reset registry, and never destroyed: its worker threads may still be finishing when
    // static destructors run at exit.
    return ProcessSingleton<CustomSocket, SingletonReset::Kept>::Get();
}

CustomSocket::CustomSocket(CustomSocketOptions options)
    : pool_(static_cast<std::size_t>(options.workerThreads < 1 ? 1 : options.workerThreads)),
      options_(options),
      writer_(pool_.get_executor(), options.writeLimits,
              [this](const std::string& reason) { WriteFailed(reason); }) {
    // The heartbeat frame is built once here and reused by each sendHeadData.
    HeadRequest head;
    headBytes_ = head.ToBytes();
    // The first client keeps the default Nagle setting; clients made after a disconnect turn it off.
    tcpclient_ = std::make_shared<Socket>(pool_);
}

// NOLINTNEXTLINE(bugprone-exception-escape): only a failing lock, timer or join throws
CustomSocket::~CustomSocket() {
    {
        // The lock has to be released before the join below, because the handlers being waited for
        // take mutex_ themselves.
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        writer_.Stop();
        detail::DropClient(tcpclient_);
        hasStream_ = false;
        if (t_) {
            t_->cancel();
        }
    }
    // Lets the cancelled operations finish; their handlers see shuttingDown_ and end quietly.
    pool_.join();
}

bool CustomSocket::hasStartTimer() const {
    std::lock_guard lock(mutex_);
    return hasStartTimer_;
}

std::string CustomSocket::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

// Must be called without mutex_ held; code that already holds it writes lastError_ directly, as
// asyncread does.
void CustomSocket::NoteError(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        lastError_ = text;
    }
    Debug::LogError(text);
}

void CustomSocket::Connect() {
    Connect(APIS::socketUrl, APIS::socketPort);
}

void CustomSocket::Connect(const std::string& host, std::int32_t port) {
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_) {
            return;
        }
        // The busy flag outlives a close made during an attempt: until that attempt's handler
        // clears it, a new Connect is refused here.
        if (isConnectBusy_ || hasStream_) {
            Debug::LogWarning("CustomSocket: Connect ignored, the connection is already up or being made");
            return;
        }
        // A failure is only turned into text inside the lock; the tip, the flags and the close
        // event follow after it is released.
        try {
            if (host.empty()) {
                throw std::invalid_argument("no game-server address is set");
            }
            if (port < 1 || port > 65535) {
                throw std::invalid_argument("game-server port " + std::to_string(port) +
                                            " is outside 1..65535");
            }
            // After the server ends the stream in an orderly way the old object is still held, so
            // it is reused here and keeps its noDelay_ setting.
            if (!tcpclient_) {
                tcpclient_ = std::make_shared<Socket>(pool_);
                noDelay_ = true;
            }
            isConnectBusy_ = true;
            auto client = tcpclient_;
            detail::ResolveAndConnect(
                pool_, mutex_, client, host, port,
                [this, client] {
                    // Takes no lock itself, so it must run with mutex_ held. Clearing the busy
                    // flag for an abandoned attempt lets a later Connect through.
                    if (shuttingDown_ || client != tcpclient_) {
                        isConnectBusy_ = false;
                        return false;
                    }
                    return true;
                },
                [this, client](const asio::error_code& ec) { ConnectCallback(client, ec); });
            // Tells only whether an attempt could be started; a failure after that is reported by
            // ConnectCallback through lastError_.
            isConnectErro_ = false;
        } catch (const std::exception& e) {
            isConnectBusy_ = false;
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        showMessageTip("服务器断开连接，请重新运行程序或稍后再试");
        isConnected_ = false;
        isConnectErro_ = true;
        NoteError(failure);
        closeSocket();
    }
}

void CustomSocket::ConnectCallback(const std::shared_ptr<Socket>& client, const asio::error_code& ec) {
    std::string failure;
    {
        // The busy flag drops last on every path, so whoever waits for it sees the outcome whole.
        std::lock_guard lock(mutex_);
        if (shuttingDown_ || client != tcpclient_) {
            isConnectBusy_ = false;
            return;  // dropped by a close while connecting; that close has spoken already
        }
        if (!ec && client->is_open()) {
            if (noDelay_) {
                asio::error_code ignored;
                client->set_option(asio::ip::tcp::no_delay(true), ignored);
            }
            hasStream_ = true;
            writer_.Start(client);
            asyncread(client);
            // Set after the writer and the first read are started: isConnected() reads it without
            // the lock, so a caller that sees true finds the stream ready.
            isConnected_ = true;
            ++established_;
            // Logged under the lock so the line precedes anything the first read logs.
            LogBoth("服务器已经连接!");
            isConnectBusy_ = false;
            return;
        }
        failure = ec ? ec.message() : std::string("the connection was not established");
    }
    NoteError("CustomSocket: connect failed: " + failure);
    // Cleared before the close event, so a handler that reconnects at once is not turned away as
    // busy.
    isConnectBusy_ = false;
    closeSocket();
}

void CustomSocket::asyncread(const std::shared_ptr<Socket>& client) {
    try {
        auto state = std::make_shared<StateObject>(client, options_.maxPacket);
        if (!client->is_open()) {
            return;
        }
        StartRead(state);
    } catch (const std::exception& e) {
        // The caller holds mutex_, so NoteError would deadlock here.
        lastError_ = std::string("连接服务端失败 ") + e.what();
        Debug::LogError(lastError_);
    }
}

void CustomSocket::StartRead(const std::shared_ptr<StateObject>& state) {
    // The handler's copy of state keeps the buffer, the reader and the socket alive until the read
    // completes, even if the connection is dropped meanwhile.
    state->client->async_read_some(
        asio::buffer(state->buffer),
        [this, state](const asio::error_code& ec, std::size_t k) { TCPReadCallBack(state, ec, k); });
}

void CustomSocket::TCPReadCallBack(const std::shared_ptr<StateObject>& state, const asio::error_code& ec,
                                   std::size_t k) {
    std::string readError;
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_ || state->client != tcpclient_ || !hasStream_) {
            // This chain's connection was closed by us (and announced, or deliberately not); a
            // second close here would raise the close event twice.
            return;
        }
        const bool ended = ec == asio::error::eof || (!ec && k == 0);
        if (ended && !state->reader.CutShort().empty()) {
            // Closed in the middle of a packet: the stream broke, as with a reset.
            readError = "CustomSocket: " + state->reader.CutShort();
        } else if (ended) {
            asio::error_code ignored;
            writer_.Stop();
            state->client->close(ignored);  // the closed client stays held; the next Connect reuses it
            hasStream_ = false;
            Debug::Log("客户端被动断开");  // before the flag, so a caller who sees it sees the line
            isConnected_ = false;
            return;
        }
        if (readError.empty() && ec) {
            readError = "socket exception:" + ec.message();
        } else if (readError.empty()) {
            state->totalBytesRead += static_cast<std::int64_t>(k);
        }
    }
    if (!readError.empty()) {
        // A reset, another read failure or a packet cut short: the connection is lost; close it and
        // say so.
        NoteError(readError);
        closeSocket();
        return;
    }
    Sink sink(*this);
    const bool ok = state->reader.Feed(state->buffer.data(), k, sink);
    ++completedReads_;
    if (!ok) {
        NoteError("socket exception:" + state->reader.error());
        closeSocket();
        return;
    }
    std::lock_guard lock(mutex_);
    if (!shuttingDown_ && state->client == tcpclient_ && hasStream_ && state->client->is_open()) {
        StartRead(state);
    }
}

void CustomSocket::sendMsg(ClientRequest& client) {
    SendData(client.ToBytes());
}

void CustomSocket::SendData(const std::vector<std::uint8_t>& data) {
    bool noStream = false;
    {
        // Released before closeSocket and Push, since a refused push reaches WriteFailed, which
        // locks mutex_ again.
        std::lock_guard lock(mutex_);
        noStream = !hasStream_ || !tcpclient_ || !tcpclient_->is_open();
    }
    if (noStream) {
        NoteError("服务器断开连接");
        closeSocket();
        return;
    }
    // A refused push has closed the connection through WriteFailed already.
    (void)writer_.Push(data);
}

bool CustomSocket::sendHeadData() {
    Debug::Log("send head data");
    bool connected = false;
    {
        std::lock_guard lock(mutex_);
        connected = hasStream_ && tcpclient_ && tcpclient_->is_open();
    }
    if (connected && writer_.Push(headBytes_)) {
        return true;
    }
    // Without a stream this path leaves CloseSocketCallBack alone and tells only the dispatcher.
    // After a refused push, WriteFailed has raised the close event already.
    isConnected_ = false;
    SocketEventHandle::NoticeDisConectToInstance();
    return false;
}

void CustomSocket::WriteFailed(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_) {
            return;
        }
    }
    NoteError("CustomSocket: " + reason);
    Debug::LogError("服务器断开连接");
    closeSocket();
}

void CustomSocket::showMessageTip(const std::string& message) {
    detail::ShowTip(message);
}

void CustomSocket::DisConnect() {
    std::lock_guard lock(mutex_);
    // The writer stops before its socket goes away. The watchdog is not touched, so its ticks
    // continue across a disconnect.
    writer_.Stop();
    detail::DropClient(tcpclient_);
    hasStream_ = false;
}

void CustomSocket::closeSocket() {
    DisConnect();
    // Cleared before the event so handlers see the connection as down. The event is raised on each
    // call, even if nothing was open.
    isConnected_ = false;
    if (CloseSocketCallBack.HasSubscribers()) {
        CloseSocketCallBack.Invoke();
    }
}

void CustomSocket::closeSocketWithOutCallBack() {
    // A read still pending then finds hasStream_ false and ends without raising the event either.
    DisConnect();
    isConnected_ = false;
}

void CustomSocket::startTimer() {
    if (!t_) {
        t_ = std::make_unique<asio::steady_timer>(pool_);
    } else {
        // The cancelled wait ends in timeout with operation_aborted, which leaves a single chain
        // of ticks.
        t_->cancel();
    }
    ScheduleTick();
}

void CustomSocket::ScheduleTick() {
    // The timer fires once per wait, so timeout must call this again for each further tick.
    t_->expires_after(options_.watchdogInterval);
    t_->async_wait([this](const asio::error_code& ec) { timeout(ec); });
}

void CustomSocket::timeout(const asio::error_code& ec) {
    if (ec == asio::error::operation_aborted) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_) {
            return;
        }
        // With the defaults, ticks 1 to 14 rearm the timer and the 15th closes. As a header can
        // arrive anywhere between two ticks, that is about 280 to 300 seconds of silence.
        if (++disConnectCount_ < options_.watchdogTicks) {
            ScheduleTick();
            return;
        }
        // Stopped for good: the start flag stays set, so this process never starts it again.
        disConnectCount_ = 0;
    }
    Debug::LogWarning("CustomSocket: no response for " + std::to_string(options_.watchdogTicks) +
                      " watchdog ticks; closing the connection");
    // Called after the lock is released, because closeSocket locks and runs handlers.
    closeSocket();
}

}  // namespace canopy
