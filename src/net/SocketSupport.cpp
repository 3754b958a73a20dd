/*
 * Opens a connection as a chain of asynchronous handlers: name resolution, a check under the
 * connection's lock, then the connect, with one callback for success and failure alike. Dropping a
 * client and queueing a tip are separate helpers.
 */
#include "net/SocketSupport.h"

#include <asio/connect.hpp>

#include <utility>

#include "net/APIS.h"
#include "net/ClientResponse.h"
#include "net/SocketEventHandle.h"

namespace canopy::detail {

void ResolveAndConnect(asio::thread_pool& pool, std::mutex& lock, const std::shared_ptr<TcpSocket>& client,
                       const std::string& host, std::int32_t port, std::function<bool()> stillWanted,
                       std::function<void(const asio::error_code&)> done) {
    // The handler shares ownership of the resolver, because destroying it would cancel the lookup
    // still under way.
    auto resolver = std::make_shared<asio::ip::tcp::resolver>(pool);
    resolver->async_resolve(
        host, std::to_string(port),
        [&lock, client, resolver, stillWanted = std::move(stillWanted), done = std::move(done)](
            const asio::error_code& ec, const asio::ip::tcp::resolver::results_type& results) {
            if (ec) {
                done(ec);
                return;
            }
            std::lock_guard held(lock);
            if (!stillWanted()) {
                return;
            }
            // The call returns at once, so the lock covers only the start of the connect.
            asio::async_connect(
                *client, results,
                [client, done](const asio::error_code& cec, const asio::ip::tcp::endpoint&) { done(cec); });
        });
}

void DropClient(std::shared_ptr<TcpSocket>& client) {
    if (client) {
        // Passing an error_code keeps close from throwing; the result does not matter, as the
        // socket is given up either way.
        asio::error_code ignored;
        client->close(ignored);
        client.reset();
    }
}

void ShowTip(const std::string& message) {
    ClientResponse response;
    response.headCode = APIS::TIP_MESSAGE;
    response.message = message;
    SocketEventHandle::AddResponseToInstance(std::move(response));
}

}  // namespace canopy::detail
