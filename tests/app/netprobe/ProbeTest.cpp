// Runs canopy-net-probe against a local server that ends the conversation in different ways and
// checks that the exit code and standard error say what happened.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/LocalServer.h"

namespace canopy {
namespace {

using testing::Bytes;
using testing::LocalServer;
using testing::Response;
using testing::WithLens;

// What one run of the probe left behind. Probe fills it from a finished child process, and the
// tests compare its exit code and search its two texts. The exit code stays -1 unless the command
// ended normally.
struct ProbeRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, with no error raised here.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProbeRun Probe(std::int32_t port, const std::string& requests) {
    const std::string dir = ::testing::TempDir();
    const std::string out = dir + "probe.out";
    const std::string err = dir + "probe.err";
    // The shell leaves out an empty request string altogether, so the probe gets no request
    // argument. Its input then comes from /dev/null, which ends at once instead of waiting on a
    // terminal. Both output names are fixed, so each run overwrites the last one's files and runs
    // must follow one another.
    const std::string command = std::string(CANOPY_NET_PROBE) + " 127.0.0.1 " + std::to_string(port) + " " +
                                requests + " --seconds 10 >" + out + " 2>" + err + " </dev/null";
    const int status = std::system(command.c_str());
    ProbeRun run;
    // std::system returns a wait status, not the exit code, so the code has to be extracted. The
    // -1 for any other ending matches no expected code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

TEST(NetProbe, ExitCodeAndMessageSayHowTheConversationEnded) {
    struct Case {
        const char* name;
        const char* requests;
        std::function<void(LocalServer&)> server;  // what the server does once the probe is in
        int exitCode;
        const char* out;  // expected in standard output ("" for nothing)
        const char* err;  // expected in standard error ("" for nothing at all)
    };
    const std::vector<Case> cases = {
        // No request: the probe reads requests from an empty standard input.
        {"greets at once and closes", "",
         [](LocalServer& s) {
             s.Send(Response(7, "hello"));
             s.Close();
         },
         0, "\"message\":\"hello\"", ""},
        {"answers the request and closes", "48",
         [](LocalServer& s) {
             s.Read(9);
             s.Send(Response(49, "pong"));
             s.Close();
         },
         0, "\"message\":\"pong\"", ""},
        {"answers with a malformed packet", "48",
         [](LocalServer& s) {
             s.Read(9);
             s.Send(WithLens(Response(7, "x"), -1));
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
         },
         3, "", "malformed packet"},
        {"closes in the middle of a packet", "48",
         [](LocalServer& s) {
             s.Read(9);
             const Bytes pong = Response(49, "pong");
             // Only the first 10 bytes of the reply go out before the close, hence the "10 of 20
             // bytes" expected below.
             s.Send(Bytes(pong.begin(), pong.begin() + 10));
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             s.Close();
         },
         3, "", "middle of a packet: 10 of 20 bytes came"},
        {"resets after the request", "48",
         [](LocalServer& s) {
             s.Read(9);
             s.Reset();
         },
         3, "", "broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server;
        // Probe blocks until the child exits, so the server's side needs its own thread. It holds
        // server and c by reference and must be joined before this pass of the loop ends.
        std::thread peer([&] {
            if (server.WaitClient())
                c.server(server);
        });
        const ProbeRun run = Probe(server.port(), c.requests);
        peer.join();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // An empty out leaves standard output unchecked, whereas an empty err demands that
        // standard error be silent.
        if (*c.out != '\0') {
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        }
        if (*c.err == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
}

TEST(NetProbe, ANeverReachedServerExitsTwo) {
    // No server thread is needed, since no conversation starts. Exit code 2 keeps this apart from
    // the 3 of a conversation that fails midway.
    const ProbeRun run = Probe(testing::ClosedPort(), "48");
    EXPECT_EQ(run.exitCode, 2);
    // The text stops at the colon because the port comes from ClosedPort and is not known here.
    EXPECT_NE(run.err.find("cannot reach 127.0.0.1:"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace canopy
