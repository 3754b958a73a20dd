#pragma once
// A TCP peer on 127.0.0.1 for the connection tests: listens on an ephemeral port, accepts one client
// in the background, then the test sends, reads and closes by hand.
#include <sys/socket.h>
#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace canopy::testing {

using Bytes = std::vector<std::uint8_t>;

// Polls `done` until it holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void PutInt(Bytes& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// A game-server response packet; lens defaults to the bytes after the flag (the heartbeat's rule).
inline Bytes Response(std::int32_t headCode, const std::string& message, std::int32_t status = 0,
                      std::uint8_t flag = 1) {
    Bytes out{flag};
    PutInt(out, static_cast<std::int32_t>(16 + message.size()));
    PutInt(out, headCode);
    PutInt(out, status);
    PutInt(out, static_cast<std::int32_t>(message.size()));
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

// The same packet with another lens.
inline Bytes WithLens(Bytes packet, std::int32_t lens) {
    Bytes field;
    PutInt(field, lens);
    std::copy(field.begin(), field.end(), packet.begin() + 1);
    return packet;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class LocalServer {
public:
    LocalServer()
        : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), socket_(io_) {
        accepted_ = std::async(std::launch::async, [this] {
            asio::error_code ec;
            acceptor_.accept(socket_, ec);
            if (!ec)
                socket_.set_option(asio::ip::tcp::no_delay(true), ec);
            return !ec;
        });
    }
    ~LocalServer() {
        asio::error_code ignored;
        // Closing alone does not wake a blocked accept; shutting the listening socket down does.
        ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
        if (accepted_.valid())
            accepted_.wait();
        acceptor_.close(ignored);
        socket_.close(ignored);
    }

    [[nodiscard]] std::int32_t port() const { return acceptor_.local_endpoint().port(); }
    bool WaitClient() {
        return accepted_.wait_for(std::chrono::seconds(5)) == std::future_status::ready && accepted_.get();
    }
    void Send(const Bytes& bytes) { asio::write(socket_, asio::buffer(bytes)); }
    Bytes Read(std::size_t n) {
        Bytes out(n);
        asio::read(socket_, asio::buffer(out));
        return out;
    }
    // An orderly close (the client reads end of stream).
    void Close() {
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }
    // An abortive close (the client's read fails with a reset).
    void Reset() {
        asio::error_code ignored;
        socket_.set_option(asio::socket_base::linger(true, 0), ignored);
        socket_.close(ignored);
    }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket socket_;
    std::future<bool> accepted_;
};

// A port on 127.0.0.1 where nothing listens.
inline std::int32_t ClosedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

}  // namespace canopy::testing
