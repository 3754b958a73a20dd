#pragma once
// What the TCP connections (game server, chat server) do alike: resolving and connecting, dropping a
// client, and showing a tip through the response dispatcher.
#include <asio/ip/tcp.hpp>
#include <asio/thread_pool.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace canopy::detail {

using TcpSocket = asio::ip::tcp::socket;

// Resolves `host`:`port` and connects `client` to the first address that answers, on the pool's
// threads. Once resolved, `stillWanted` decides, with the connection's `lock` held, whether to go on;
// the connect starts under that same lock, so a close cannot slip in between. When it says no,
// nothing more happens. `done` receives the result (a resolve or connect error, or none), unlocked.
void ResolveAndConnect(asio::thread_pool& pool, std::mutex& lock, const std::shared_ptr<TcpSocket>& client,
                       const std::string& host, std::int32_t port, std::function<bool()> stillWanted,
                       std::function<void(const asio::error_code&)> done);

// Closes the client, if there is one, and lets go of it.
void DropClient(std::shared_ptr<TcpSocket>& client);

// Queues a TIP_MESSAGE response with `message` at the live dispatcher, when there is one.
void ShowTip(const std::string& message);

}  // namespace canopy::detail
