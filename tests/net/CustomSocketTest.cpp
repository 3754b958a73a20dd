/*
 * Runs a CustomSocket against a real loopback server in the same process and checks which
 * responses it delivers, what it logs and when it raises its close event. The test thread sends
 * bytes, the socket cuts them into packets on its worker threads, and its two events land in an
 * Events object that the test reads back. Because the two sides run independently, tests poll with
 * WaitFor until an effect shows, and often sleep briefly before checking that nothing more came.
 * Handlers are attached before Connect, so an early event is not missed. One test covers
 * SocketEvent alone, without a connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "events/ThreadHelper.h"
#include "net/CurrentStatusRequest.h"
#include "net/CustomSocket.h"
#include "net/JoinRoomRequest.h"
#include "net/SocketEvent.h"
#include "net/SocketEventHandle.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "testing/EngineFixture.h"
#include "testing/LocalServer.h"

namespace canopy {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::LocalServer;
using testing::Response;
using testing::WaitFor;
using testing::WithLens;

// Collects what a connection raises on its worker threads.
struct Events {
    // Guards received, which worker threads append to while the test thread reads it. closes is
    // atomic and needs no lock.
    std::mutex mutex;
    std::vector<std::string> received;  // "code:message"
    std::atomic<int> closes{0};

    void Attach(CustomSocket& socket) {
        // Both handlers hold a plain pointer to this object, so it must still exist whenever the
        // socket raises an event.
        socket.ResiveSocketCallBack += Callback<std::int32_t, const std::string&>::FromLambda(
            [this](std::int32_t code, const std::string& m) {
                std::lock_guard lock(mutex);
                received.push_back(std::to_string(code) + ":" + m);
            });
        socket.CloseSocketCallBack += Callback<>::FromLambda([this] { ++closes; });
    }
    std::vector<std::string> Received() {
        // The copy is made under the lock, so a test can index and compare the result while
        // further responses arrive.
        std::lock_guard lock(mutex);
        return received;
    }
};

// Holds one server, one event collector and one socket. The socket is created in Open and not with
// the fixture, because its options are fixed at construction and differ between tests.
class CustomSocketTest : public ::testing::Test {
protected:
    // Returns once both ends agree: the server has accepted and the socket reports the connection.
    // Waiting for the server alone would let a test go on with a socket whose connect has not
    // completed.
    void Open(CustomSocketOptions options = {}) {
        socket_ = std::make_unique<CustomSocket>(options);
        events_.Attach(*socket_);
        socket_->Connect("127.0.0.1", server_.port());
        ASSERT_TRUE(server_.WaitClient());
        ASSERT_TRUE(WaitFor([&] { return socket_->isConnected(); }));
    }
    // Sends one piece and waits until the client has processed it as a read of its own.
    void SendRead(const Bytes& piece) {
        // Taken before the send, because the read may finish before Send returns and a later count
        // would already include it. Waiting for the count to rise also keeps two pieces from
        // merging into one read, which TCP is free to do.
        const auto before = socket_->completedReads();
        server_.Send(piece);
        ASSERT_TRUE(WaitFor([&] { return socket_->completedReads() > before; }));
    }

    // Members are destroyed in reverse order, so socket_ goes first, while events_, which its
    // handlers point to, still exists.
    LogCapture log_;
    LocalServer server_;
    Events events_;
    std::unique_ptr<CustomSocket> socket_;
};

// Copies the half-open range from..to, so cutting b at 0, 7, 20 and b.size() covers it without gap
// or overlap. Precondition: from <= to <= b.size().
Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

// All cases share one connection, so bytes left over by one case would spoil the next. A packet is
// a 17-byte header plus the message, and its lens is one less than the total: a has 21 bytes and
// lens 20, b has 25 and 24, c has 22 and 21.
TEST_F(CustomSocketTest, FramingCasesOverARealConnection) {
    Open();
    const Bytes a = Response(4098, "room");
    const Bytes b = Response(2, "{\"id\":7}");
    const Bytes c = Response(16, "three");
    const Bytes beat = Response(49, "");  // lens 16, one short of its 17 bytes
    struct Case {
        const char* name;
        std::vector<Bytes> reads;
        // Cumulative within the case: {1, 2} means that the first read delivers one response and
        // the second read one more.
        std::vector<std::size_t> deliveredAfter;  // events seen after each read
    };
    // In the case with 10 extra bytes the first read holds 21 + 10 bytes: a is delivered at once,
    // and the 10 wait for the other 15 of b. The heartbeat's first 16 bytes already satisfy its
    // lens of 16, yet nothing may be delivered before byte 17. The lens-equal case claims 22 where
    // 21 is usual and must still deliver. The flag 0 packet raises no event of its own.
    const std::vector<Case> cases = {
        {"reads of 1 to 4 bytes",
         {Slice(a, 0, 1), Slice(a, 1, 3), Slice(a, 3, 4), Slice(a, 4, a.size())},
         {0, 0, 0, 1}},
        {"a packet over three reads", {Slice(b, 0, 7), Slice(b, 7, 20), Slice(b, 20, b.size())}, {0, 0, 1}},
        {"three packets in one read", {Concat({a, b, c})}, {3}},
        {"a packet plus 10 bytes of the next",
         {Concat({a, Slice(b, 0, 10)}), Slice(b, 10, b.size())},
         {1, 2}},
        {"lens equal to the bytes available", {WithLens(c, static_cast<std::int32_t>(c.size()))}, {1}},
        {"heartbeat reply cut before its last byte", {Slice(beat, 0, 16), Slice(beat, 16, 17)}, {0, 1}},
        {"flag 0 then a normal packet", {Concat({Response(9, "", 0, 0), a})}, {1}},
    };
    std::size_t seen = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Events of earlier cases stay in the list, so each case counts from where it began.
        const std::size_t start = events_.Received().size();
        for (std::size_t i = 0; i < k.reads.size(); ++i) {
            SendRead(k.reads[i]);
            EXPECT_EQ(events_.Received().size() - start, k.deliveredAfter[i]) << "after read " << i;
        }
        seen = events_.Received().size();
    }
    const std::vector<std::string> all = events_.Received();
    // The seven cases deliver 1 + 1 + 3 + 2 + 1 + 1 + 1 = 10 events, and the indexes below depend
    // on that order. An ASSERT, because indexing a shorter list would run past its end.
    ASSERT_EQ(seen, 10u);
    EXPECT_EQ(all[0], "4098:room");
    EXPECT_EQ(all[1], "2:{\"id\":7}");
    EXPECT_EQ((std::vector<std::string>(all.begin() + 2, all.begin() + 5)),
              (std::vector<std::string>{"4098:room", "2:{\"id\":7}", "16:three"}));
    EXPECT_EQ(all[8], "49:");
    EXPECT_EQ(all[9], "4098:room");
    EXPECT_TRUE(socket_->isConnected());
    EXPECT_EQ(events_.closes, 0);

    // The joins and splits are logged with the held lengths.
    EXPECT_TRUE(log_.Contains("Socket  开始粘合包  sources.Length= 1add dd.Length=2"));
    // This is the first case again: its last 17 bytes join the 4 held ones and make the 21 of a.
    EXPECT_TRUE(log_.Contains("Socket  开始带5长度的粘包  sources.Length= " + std::to_string(a.size())));
    // From the case with three reads: 7 bytes of b are enough to read its lens of 24 but not to
    // deliver it.
    EXPECT_TRUE(log_.Contains("Socket  开始分包  lens= 24buffers.BaseStream.Length=7"));
    EXPECT_TRUE(log_.Contains("Socket  粘合包完成  sources.Length= " + std::to_string(b.size())));
    EXPECT_TRUE(
        log_.Contains("response  lens = 20 headcode =       4098       messageLen = 4 resultByteLength = 4 "
                      "messageStrLength = 4 response.message =   room"));
    // A two-byte character counts once, down to the lowest lead byte.
    SendRead(Response(7,
                      "\xC2\xA3"
                      "5"));
    // C2 A3 is one character in UTF-8, so the text has 3 bytes but counts 2. The literal is split
    // because a hex escape would otherwise take the 5 as one more digit.
    EXPECT_TRUE(
        log_.Contains("messageStrLength = 2 response.message =   \xC2\xA3"
                      "5"));
}

// Each case needs a server, socket and collector of its own, because the malformed packet ends the
// connection it arrives on.
TEST_F(CustomSocketTest, MalformedPacketsCloseTheConnectionWithTheCloseEvent) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes negativeMessage = Response(3, "abc");
    // Byte 13 is the high byte of the big-endian message length, after flag (1), lens (4), code
    // (4) and status (4). With 0x80 there, the length 3 becomes 0x80000003, which is negative as a
    // signed 32-bit number.
    negativeMessage[13] = 0x80;
    // The upper bound is probed one past its end: (16 << 20) + 1 = 16777217.
    const std::vector<Case> cases = {
        {"negative lens", WithLens(Response(3, "abc"), -1)},
        {"lens over 16 MiB", WithLens(Response(3, "abc"), (16 << 20) + 1)},
        {"negative messageLen", negativeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server;
        CustomSocket socket;
        Events events;
        events.Attach(socket);
        socket.Connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.WaitClient());
        ASSERT_TRUE(WaitFor([&] { return socket.isConnected(); }));
        LogCapture log;
        server.Send(c.bytes);
        // The checks that follow do not wait, so they rely on the socket having closed and logged
        // its reason before it raises the event.
        ASSERT_TRUE(WaitFor([&] { return events.closes == 1; }));
        EXPECT_FALSE(socket.isConnected());
        EXPECT_TRUE(log.Contains("socket exception:malformed packet"));
        EXPECT_TRUE(events.Received().empty());
    }
}

// An orderly close by the server ends the conversation without the event; a reset counts as an
// error and raises it.
TEST_F(CustomSocketTest, ServerCloseIsSilentButAResetRaisesTheCloseEvent) {
    Open();
    server_.Close();
    ASSERT_TRUE(WaitFor([&] { return !socket_->isConnected(); }));
    EXPECT_TRUE(log_.Contains("客户端被动断开"));
    // isConnected may turn false before an event is raised, so the pause gives an unwanted one
    // time to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(events_.closes, 0);

    // The closed client is kept and serves the next connect.
    LocalServer second;
    // Same socket and same events_: closes is still the 0 checked above, so the later count of 1
    // belongs to the reset.
    socket_->Connect("127.0.0.1", second.port());
    ASSERT_TRUE(second.WaitClient());
    ASSERT_TRUE(WaitFor([&] { return socket_->isConnected(); }));
    second.Reset();
    ASSERT_TRUE(WaitFor([&] { return events_.closes == 1; }));
    EXPECT_FALSE(socket_->isConnected());
    EXPECT_TRUE(log_.Contains("socket exception:", LogLevel::Error));
}

// A server that closes in the middle of a packet has broken the stream, wherever the cut falls:
// the connection says how much of the packet came and raises the close event; a close between
// packets stays the quiet end of the conversation.
TEST(CustomSocketCutShort, AServerClosingInsideAPacketBreaksTheStreamAndSaysSo) {
    const Bytes packet = Response(7, "hello");  // 22 bytes
    struct Case {
        std::size_t sent;  // bytes of the packet sent before the close
        const char* said;  // in the error; "" for none
    };
    // After 3 bytes lens is incomplete, so the error can name only the 5 bytes of flag and lens.
    // With 12 bytes lens is known and gives 21. With 20 the whole header is there, and its message
    // length gives 17 + 5 = 22. At 22 nothing is left unfinished.
    const Case cases[] = {
        {3, "3 of at least 5 bytes came"},
        {12, "12 of 21 bytes came"},
        {20, "20 of 22 bytes came"},
        {22, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        LogCapture log;
        LocalServer server;
        Events events;
        CustomSocket socket;
        events.Attach(socket);
        socket.Connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.WaitClient());
        ASSERT_TRUE(WaitFor([&] { return socket.isConnected(); }));
        const auto before = socket.completedReads();
        server.Send(Slice(packet, 0, c.sent));
        ASSERT_TRUE(WaitFor([&] { return socket.completedReads() > before; }));
        server.Close();
        ASSERT_TRUE(WaitFor([&] { return !socket.isConnected(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The case with no error text closes between packets, so its packet must have been
        // delivered and no event raised.
        if (*c.said == '\0') {
            EXPECT_EQ(events.closes, 0);
            EXPECT_EQ(socket.lastError(), "");
            EXPECT_EQ(events.Received(), (std::vector<std::string>{"7:hello"}));
        } else {
            EXPECT_EQ(events.closes, 1);
            EXPECT_NE(socket.lastError().find(std::string("middle of a packet: ") + c.said),
                      std::string::npos)
                << socket.lastError();
            EXPECT_TRUE(log.Contains(c.said, LogLevel::Error));
            EXPECT_TRUE(events.Received().empty());
        }
    }
}

// One collector counts over both connections, so 0 after the first close and 1 after the second
// show which of the two calls raised the event.
TEST_F(CustomSocketTest, ClientSideClosesRaiseTheEventOnceOrNotAtAll) {
    Open();
    socket_->closeSocketWithOutCallBack();
    EXPECT_FALSE(socket_->isConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the aborted read finishes meanwhile
    EXPECT_EQ(events_.closes, 0);

    LocalServer second;
    socket_->Connect("127.0.0.1", second.port());
    ASSERT_TRUE(second.WaitClient());
    ASSERT_TRUE(WaitFor([&] { return socket_->isConnected(); }));
    socket_->closeSocket();
    // If the read aborted by this close raised an event as well, the count would reach 2 within
    // the pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(events_.closes, 1);
}

TEST_F(CustomSocketTest, RequestsReachTheServerAndOversizedOnesAreRefused) {
    Open();
    CurrentStatusRequest status;
    socket_->sendMsg(status);
    // Flag 1, lens 8, code 0x1004, a two-byte length 2 and the text. In a request, lens counts the
    // bytes after itself: 4 + 2 + 2 = 8.
    EXPECT_EQ(server_.Read(13), (Bytes{1, 0, 0, 0, 8, 0, 0, 0x10, 0x04, 0, 2, 'd', 'd'}));
    EXPECT_TRUE(socket_->sendHeadData());
    EXPECT_EQ(server_.Read(9), socket_->headBytes());
    JoinRoomRequest tooLarge(std::string(40000, 'x'));
    EXPECT_THROW(socket_->sendMsg(tooLarge), RequestTooLargeError);
    JoinRoomRequest after("ok");
    socket_->sendMsg(after);
    // These 13 bytes are an 11-byte header and the letters of ok. Bytes of the refused request
    // would have come first and put an x in this place.
    EXPECT_EQ(server_.Read(13).back(), 'k') << "nothing of the refused request went out";
}

TEST_F(CustomSocketTest, AServerThatStopsReadingNeverBlocksTheSenderAndIsClosedWithTheEvent) {
    struct Case {
        const char* name;
        WriteLimits limits;
        const char* reason;
    };
    // The server reads nothing; 60 MB of requests are more than the kernel's buffers take.
    constexpr std::size_t kMiB = std::size_t{1024} * 1024;
    // Each case leaves one limit within reach. A buffer of 1 MiB overflows long before 30 seconds
    // pass, whereas 512 MiB cannot be filled by 2000 * 30000 bytes = 60 MB, so there the 300 ms
    // stall has to end the connection.
    const std::vector<Case> cases = {
        {"small send buffer", {kMiB, std::chrono::seconds(30)}, "the send buffer is full"},
        {"short stall timeout", {512 * kMiB, std::chrono::milliseconds(300)}, "took no data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server;
        CustomSocketOptions options;
        options.writeLimits = c.limits;
        CustomSocket socket(options);
        Events events;
        events.Attach(socket);
        socket.Connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.WaitClient());
        ASSERT_TRUE(WaitFor([&] { return socket.isConnected(); }));

        JoinRoomRequest big(std::string(30000, 'x'));
        // Sending runs on a second thread, so a send that blocks shows up as a timeout here and
        // does not hang the test.
        auto sending = std::async(std::launch::async, [&] {
            for (int i = 0; i < 2000 && socket.isConnected(); ++i) {
                socket.sendMsg(big);
            }
        });
        const bool returned = sending.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!returned) {
            server.Reset();  // fails the blocked write, so the test can end
        }
        // The lambda uses socket and big by reference, so it must have finished before either goes
        // out of scope.
        sending.wait();
        EXPECT_TRUE(returned) << "sending blocked on a server that reads nothing";
        EXPECT_TRUE(WaitFor([&] { return events.closes >= 1; }));
        EXPECT_FALSE(socket.isConnected());
        // Sends racing the close may log a closed connection after the reason: look for it in the log.
        EXPECT_TRUE(log_.Contains(c.reason, LogLevel::Error)) << socket.lastError();
        // Closing from another thread does not wait on anything either.
        auto closing = std::async(std::launch::async, [&] { socket.closeSocket(); });
        EXPECT_EQ(closing.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }
}

TEST_F(CustomSocketTest, WatchdogStartsOnTheFirstLens16ResponseAndResponsesResetIt) {
    CustomSocketOptions options;
    options.watchdogInterval = std::chrono::milliseconds(40);  // fifteen ticks: 600 ms
    Open(options);
    SendRead(Response(2, "not a heartbeat"));
    EXPECT_FALSE(socket_->hasStartTimer());
    // A bare header has lens 16, the value that starts the timer. The message before it has 15
    // characters and so lens 31, which must not start it.
    SendRead(Response(49, ""));
    EXPECT_TRUE(socket_->hasStartTimer());
    // Responses every 100 ms keep the count low, well short of fifteen.
    for (int i = 0; i < 12; ++i) {
        // At 40 ms a tick, 100 ms add two or three to the count before the next response resets
        // it. The 12 rounds last 1200 ms, twice the 600 ms limit, so without the reset the
        // watchdog would have closed the connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SendRead(Response(2, "alive"));
        EXPECT_LT(socket_->disConnectCount(), 15);
    }
    EXPECT_TRUE(socket_->isConnected());
    EXPECT_EQ(events_.closes, 0);
    // Silence: fifteen ticks later the watchdog closes the connection; the fifteenth tick closes,
    // so the count never shows fifteen.
    int most = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Sampled on each poll, because the count is back at 0 after the close and its peak
            // could not be read then.
            most = std::max(most, socket_->disConnectCount());
            return events_.closes == 1;
        },
        std::chrono::seconds(5)));
    EXPECT_LT(most, 15);
    EXPECT_GT(most, 10) << "the count was watched";
    EXPECT_FALSE(socket_->isConnected());
    EXPECT_EQ(socket_->disConnectCount(), 0);
    EXPECT_TRUE(socket_->hasStartTimer()) << "never cleared";
}

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

// a is registered twice. Remove leaves one entry for a and one for b, so both count 1. After -=
// just b is left: Remove finds nothing and returns false, and b alone rises to 2.
TEST(SocketEvent, RemovingTakesOutTheLastEqualHandlerOnly) {
    Counter a, b;
    SocketEvent<> event;
    event += Callback<>::Bind(&a, &Counter::Hit);
    event += Callback<>::Bind(&b, &Counter::Hit);
    event += Callback<>::Bind(&a, &Counter::Hit);
    // Bind makes a new callback here, so the match must rest on target and method and not on the
    // identity of the callback object.
    EXPECT_TRUE(event.Remove(Callback<>::Bind(&a, &Counter::Hit)));
    event.Invoke();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    event -= Callback<>::Bind(&a, &Counter::Hit);
    EXPECT_FALSE(event.Remove(Callback<>::Bind(&a, &Counter::Hit)));
    event.Invoke();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);
}

// closes goes up by one with each failure, so the expected values 1 to 4 depend on the order of
// these steps.
TEST_F(CustomSocketTest, FailuresWithoutAConnection) {
    Engine engine;
    auto& dispatcher = GameObject::Create("net").AddComponent<SocketEventHandle>();
    engine.Tick(0.02f);
    ASSERT_EQ(SocketEventHandle::getInstance(), &dispatcher);

    CustomSocket idle;
    Events events;
    events.Attach(idle);
    EXPECT_FALSE(idle.sendHeadData());
    EXPECT_TRUE(dispatcher.isDisconnet());
    idle.SendData({1, 2, 3});
    EXPECT_TRUE(log_.Contains("服务器断开连接", LogLevel::Error));
    EXPECT_EQ(events.closes, 1);

    // Nothing listens: the connect completes with an error and closes.
    idle.Connect("127.0.0.1", testing::ClosedPort());
    // A refused connect is reported only after Connect has returned, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return events.closes == 2; }));
    EXPECT_FALSE(idle.isConnectBusy());
    EXPECT_NE(idle.lastError().find("connect failed"), std::string::npos);
    EXPECT_NE(idle.lastError().back(), ' ') << "names the reason: " << idle.lastError();
    // Port 1 is a port: it is tried (and refused), not turned down before the attempt.
    idle.Connect("127.0.0.1", 1);
    ASSERT_TRUE(WaitFor([&] { return events.closes == 3; }));
    EXPECT_NE(idle.lastError().find("connect failed"), std::string::npos) << idle.lastError();
    // The flag stays false after a refusal because the attempt did start; the empty address below
    // is what sets it.
    EXPECT_FALSE(idle.isConnectErro());

    // A connect that cannot start: tip for the dispatcher, error flag, close event.
    idle.Connect("", 10122);
    // No wait is needed: a connect that cannot start has failed by the time Connect returns.
    EXPECT_TRUE(idle.isConnectErro());
    EXPECT_EQ(events.closes, 4);
    ASSERT_EQ(dispatcher.queuedResponses(), 1u);
    engine.Tick(0.02f);
    EXPECT_EQ(dispatcher.queuedResponses(), 0u);
}

}  // namespace
}  // namespace canopy
