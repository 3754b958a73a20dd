// canopy-net-probe HOST PORT [REQUEST...]: connects to a game server with CustomSocket, sends each
// request ("CODE [CONTENT]", from the arguments, else one per line of standard input), prints every
// response as one JSON line {"headCode", "status", "message"} and exits when the server closes or
// after --seconds. Exit codes: 0 the server closed the connection or --seconds passed, every request
// sent; 1 bad arguments or request; 2 the server could not be reached; 3 the connection broke (a
// reset, a malformed response, a packet cut short by the server's close, a failed write) or the server
// closed it before every request went out.
// Every exit but 0 says why on standard error.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/ClientRequest.h"
#include "net/CustomSocket.h"
#include "platform/log/Debug.h"

namespace {

// "CODE [CONTENT]": a decimal or 0x-hex code, then the rest of the line as content.
std::optional<canopy::ClientRequest> ParseRequest(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string code = line.substr(0, space);
    if (code.empty())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const long long value = std::stoll(code, &used, 0);
        if (used != code.size() || value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        canopy::ClientRequest request;
        request.headCode = static_cast<std::int32_t>(value);
        if (space != std::string::npos)
            request.messageContent = line.substr(space + 1);
        return request;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The connection and what the main thread and the standard input reader share about it.
struct Session {
    canopy::CustomSocket socket;
    std::mutex out;
    std::atomic<bool> closed{false};
    std::atomic<int> unsent{0};

    // False when the request could not be written; a request after the server closed only counts.
    bool Send(canopy::ClientRequest& request) {
        if (!socket.isConnected()) {
            ++unsent;
            return true;
        }
        try {
            socket.sendMsg(request);
            return true;
        } catch (const std::exception& e) {
            std::cerr << "canopy-net-probe: " << e.what() << "\n";
            return false;
        }
    }
};

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no step handles ends the program with its message
int main(int argc, char** argv) {
    CLI::App app{"Connects to a game server and prints its responses as JSON lines"};
    std::string host;
    int port = 0;
    double seconds = 0;
    bool verbose = false;
    std::vector<std::string> requests;
    app.add_option("host", host, "server address")->required();
    app.add_option("port", port, "server port")->required()->check(CLI::Range(1, 65535));
    app.add_option("requests", requests, "requests \"CODE [CONTENT]\"; read from standard input when none");
    app.add_option("--seconds", seconds, "exit after this many seconds (0: wait for the server to close)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--verbose", verbose, "show the connection's log on standard error");
    CLI11_PARSE(app, argc, argv);
    canopy::Debug::SetConsoleEnabled(verbose);

    std::vector<canopy::ClientRequest> parsed;
    for (const std::string& r : requests) {
        auto request = ParseRequest(r);
        if (!request) {
            std::cerr << "canopy-net-probe: bad request \"" << r << "\" (expected CODE [CONTENT])\n";
            return 1;
        }
        parsed.push_back(*request);
    }

    // The standard input reader below is detached and may still be running when main returns, so what
    // it touches lives on the heap for as long as either side holds it.
    auto session = std::make_shared<Session>();
    canopy::CustomSocket& socket = session->socket;
    std::atomic<bool>& closed = session->closed;
    Session* const s = session.get();
    socket.ResponseCallBack += canopy::Callback<
        const canopy::ClientResponse&>::FromLambda([s](const canopy::ClientResponse& r) {
        const nlohmann::json line = {{"headCode", r.headCode}, {"status", r.status}, {"message", r.message}};
        std::lock_guard lock(s->out);
        std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    });
    socket.CloseSocketCallBack += canopy::Callback<>::FromLambda([s] { s->closed = true; });

    socket.Connect(host, port);
    while (socket.isConnectBusy() && !closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A server may answer and close before this thread looks: what counts is whether the connect
    // succeeded, not whether the connection is still up.
    if (socket.establishedConnections() == 0) {
        std::cerr << "canopy-net-probe: cannot reach " << host << ":" << port << ": "
                  << (socket.lastError().empty() ? "connection failed" : socket.lastError()) << "\n";
        return 2;
    }

    for (canopy::ClientRequest& request : parsed) {
        if (!session->Send(request))
            return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    if (requests.empty()) {
        // Standard input is read on its own thread so --seconds and a server close still end the run.
        std::thread([session] {
            std::string line;
            while (!session->closed && std::getline(std::cin, line)) {
                if (line.empty())
                    continue;
                auto request = ParseRequest(line);
                if (!request) {
                    std::cerr << "canopy-net-probe: skipped bad request \"" << line << "\"\n";
                    continue;
                }
                session->Send(*request);
            }
        }).detach();
    }
    while (!closed && socket.isConnected() && (seconds <= 0 || std::chrono::steady_clock::now() < deadline)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A connection that broke has left its reason; a plain close by the server leaves none.
    const std::string error = socket.lastError();
    if (!error.empty()) {
        std::cerr << "canopy-net-probe: the connection to " << host << ":" << port << " broke: " << error
                  << "\n";
        return 3;
    }
    if (session->unsent > 0) {
        std::cerr << "canopy-net-probe: the server closed the connection before " << session->unsent
                  << " request(s) could be sent\n";
        return 3;
    }
    return 0;
}
