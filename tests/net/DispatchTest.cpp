/*
 * Checks how responses travel from the network to the game: addResponse puts them into a
 * SocketEventHandle's queue, and a fixed step takes them out and raises the event that belongs to
 * each listed code. Some tests queue responses by hand, others let a ChatSocket or CustomSocket11
 * parse them from bytes sent by a LocalServer. The clients queue from their own threads, while
 * handlers run inside Step on the test thread, so the handlers here can use plain counters and
 * vectors. A test with a client must therefore wait until a response is queued before it calls
 * Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/APIS.h"
#include "net/ChatSocket.h"
#include "net/CustomSocket.h"
#include "net/CustomSocket11.h"
#include "net/HeadRequest.h"
#include "net/LoginChatRequest.h"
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

// Gives each test an engine with one dispatcher in it. Time advances only when a test calls Step,
// so a test decides exactly when queued responses are handed out.
class DispatchTest : public testing::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the object below is created in the engine it sets up.
        EngineTest::SetUp();
        dispatcher_ = &GameObject::Create("SocketEventHandle").AddComponent<SocketEventHandle>();
        Step();
    }
    void Step() { Tick(1, 0.02f); }  // exactly one fixed step
    ClientResponse Make(std::int32_t code, std::string message = "") {
        ClientResponse r;
        r.headCode = code;
        r.message = std::move(message);
        return r;
    }
    Callback<const ClientResponse&> Note(std::vector<std::string>& log, std::string tag) {
        // Captures log by reference, so the vector must outlive every step that can reach this
        // handler. The tag shows which event was raised, as in the entry 2:m.
        return Callback<const ClientResponse&>::FromLambda(
            [&log, tag = std::move(tag)](const ClientResponse& r) { log.push_back(tag + ":" + r.message); });
    }
    // Not owned: this is the address of the component that AddComponent returned by reference.
    SocketEventHandle* dispatcher_ = nullptr;
};

TEST_F(DispatchTest, EveryListedCodeReachesItsHandlersAndOthersReachNothing) {
    SocketEventHandle& d = *dispatcher_;
    // Pairs each code with the address of the event it must raise. The codes are written out as
    // numbers, so a change to a named constant cannot slip through here.
    const std::vector<std::pair<std::int32_t, ServerCallBackEvent*>> routes = {
        {2, &d.LoginCallBack},
        {4, &d.JoinRoomCallBack},
        {1089540, &d.otherUserJointRoomCallBack},
        {16, &d.CreateRoomCallBack},
        {18, &d.StartGameNotice},
        {1048580, &d.pickCardCallBack},
        {1048596, &d.otherPickCardCallBack},
        {1048576, &d.btnActionShow},
        {1048578, &d.putOutCardCallBack},
        {1048582, &d.PengCardCallBack},
        {1048584, &d.GangCardCallBack},
        {1089544, &d.gangCardNotice},
        {1048592, &d.HupaiCallBack},
        {1048848, &d.FinalGameOverCallBack},
        {4098, &d.RoomBackResponse},
        {20, &d.outRoomCallback},
        {276, &d.dissoliveRoomResponse},
        {4473924, &d.gameReadyNotice},
        {16776969, &d.serviceErrorNotice},
        {201, &d.micInputNotice},
        {204, &d.messageBoxNotice},
        {7829367, &d.cardChangeNotice},
        {21, &d.offlineNotice},
        {4369, &d.onlineNotice},
        {10066329, &d.giftResponse},
        {4099, &d.returnGameResponse},
        {1048598, &d.gameFollowBanderNotice},
        {1406839, &d.gameBroadcastNotice},
        {1398101, &d.contactInfoResponse},
        {65809, &d.hostUpdateDrawResponse},
        {8194, &d.zhanjiResponse},
        {8195, &d.zhanjiDetailResponse},
        {12290, &d.gameBackPlayResponse},
        {2167313, &d.otherTeleLogin},
    };
    // Must be raised together with the table, so that a route cannot drop out of it unnoticed.
    ASSERT_EQ(routes.size(), 34u);
    std::vector<std::string> log;
    for (const auto& [code, field] : routes) {
        *field += Note(log, std::to_string(code));
    }
    // No code in the table belongs to this event. If one of the responses raised it, the log would
    // have an entry too many.
    d.backLoginNotice += Note(log, "backLoginNotice");
    for (const auto& [code, field] : routes) {
        d.addResponse(Make(code, "m"));
    }
    for (std::int32_t ignored : {49, 1441814, 5592405, 4097, 12345}) {
        d.addResponse(Make(ignored, "ignored"));
    }
    // One step must take out all 34 + 5 = 39 responses, the ignored ones included, so the default
    // perStep cannot go below 39 without breaking this test.
    Step();
    ASSERT_EQ(log.size(), routes.size()) << "one handler call per listed code, none for the rest";
    for (std::size_t i = 0; i < routes.size(); ++i) {
        // The entries must also come in the order of the table, because responses are handed out
        // in the order they were queued.
        EXPECT_EQ(log[i], std::to_string(routes[i].first) + ":m");
    }
    EXPECT_EQ(d.queuedResponses(), 0u);
}

TEST_F(DispatchTest, QueueOrderHandlerPostsAndTheDisconnectComeInOneStep) {
    std::vector<std::string> log;
    dispatcher_->LoginCallBack += Callback<const ClientResponse&>::FromLambda([&](const ClientResponse& r) {
        log.push_back("login:" + r.message);
        // Just the message 1 posts, so the posted response does not post again. It joins the queue
        // behind 2 and 3 and still goes out in the same step.
        if (r.message == "1")
            dispatcher_->addResponse(Make(APIS::LOGIN_RESPONSE, "from handler"));
    });
    dispatcher_->disConnetNotice += Callback<>::FromLambda([&] { log.push_back("disconnect"); });
    // Flagged before anything is queued and yet expected last: the notice waits until the queue is
    // empty.
    dispatcher_->noticeDisConect();
    for (const char* m : {"1", "2", "3"}) dispatcher_->addResponse(Make(APIS::LOGIN_RESPONSE, m));
    Step();
    EXPECT_EQ(
        log, (std::vector<std::string>{"login:1", "login:2", "login:3", "login:from handler", "disconnect"}));
    // Announcing the disconnect clears the flag, which is why the second step adds nothing.
    EXPECT_FALSE(dispatcher_->isDisconnet());
    Step();
    EXPECT_EQ(log.size(), 5u) << "announced once";
}

TEST_F(DispatchTest, CodeZeroClosesTheGameServerConnectionOnce) {
    LocalServer server;
    CustomSocket socket;
    int closes = 0;
    // Atomic because the close event can also be raised on a worker thread; closes takes a plain
    // copy for the comparison at the end.
    std::atomic<int> closesSeen{0};
    socket.CloseSocketCallBack += Callback<>::FromLambda([&] { ++closesSeen; });
    socket.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.WaitClient());
    ASSERT_TRUE(WaitFor([&] { return socket.isConnected(); }));
    // The dispatcher closes the socket this points to, so it has to be set before the step that
    // handles the response.
    dispatcher_->connection = &socket;
    dispatcher_->addResponse(Make(APIS::CLOSE_RESPONSE));
    Step();
    EXPECT_FALSE(socket.isConnected());
    // Leaves time for the aborted read to finish; an event from it as well would make the count 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    closes = closesSeen;
    EXPECT_EQ(closes, 1);
}

TEST_F(DispatchTest, ChatResponsesReachTheDispatcherWithStatusAsTextAndBytes) {
    LogCapture log;
    LocalServer server;
    ChatSocket chat;
    chat.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.WaitClient());
    ASSERT_TRUE(WaitFor([&] { return chat.isConnected(); }));
    LoginChatRequest login(5);
    chat.sendMsg(login);
    EXPECT_EQ(server.Read(17), login.ToBytes());

    // Two raw bytes as payload and status 3. The chat client rearranges them: the status arrives
    // as the message text "3", the payload as bytes 1 and 2, and the status field stays 0.
    Bytes first = Response(201, "\x01\x02", 3);
    Bytes second = Response(201, "xyz", 4);
    auto reads = chat.completedReads();
    // One read of 27 bytes: all 19 of the first packet and 8 of the second one's 20.
    server.Send(Concat({first, Bytes(second.begin(), second.begin() + 8)}));
    ASSERT_TRUE(WaitFor([&] { return chat.completedReads() > reads; }));
    EXPECT_EQ(dispatcher_->queuedResponses(), 1u) << "the second is held, cut after 8 bytes";
    // The 12 missing bytes join the 8 held ones and complete the second packet.
    server.Send(Bytes(second.begin() + 8, second.end()));
    ASSERT_TRUE(WaitFor([&] { return dispatcher_->queuedResponses() == 2; }));

    std::vector<ClientResponse> got;
    // Adding the handler after both responses were queued is early enough, because nothing is
    // handed out before Step.
    dispatcher_->micInputNotice +=
        Callback<const ClientResponse&>::FromLambda([&](const ClientResponse& r) { got.push_back(r); });
    Step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, "3");
    EXPECT_EQ(got[0].status, 0);
    EXPECT_EQ(got[0].bytes, (Bytes{1, 2}));
    EXPECT_EQ(got[1].message, "4");
    EXPECT_TRUE(log.Contains("chat.headCode = 201  sound.lenght =   2"));

    // A close in the middle of a packet drops the half packet and says so beside the tip.
    reads = chat.completedReads();
    // Three bytes end inside lens, so the error can promise no more than "at least 5", the flag
    // and the four bytes of lens.
    server.Send(Bytes(second.begin(), second.begin() + 3));
    ASSERT_TRUE(WaitFor([&] { return chat.completedReads() > reads; }));
    server.Close();
    // The step above emptied the queue, so the single response here is the tip about the closed
    // connection.
    ASSERT_TRUE(WaitFor([&] { return dispatcher_->queuedResponses() == 1; }));
    EXPECT_FALSE(chat.isConnected());
    EXPECT_TRUE(log.Contains("middle of a packet: 3 of at least 5 bytes came", LogLevel::Error));
}

// A chat peer sending more than the main thread takes: the dispatcher's queue stops at its bound (in
// responses or in bytes), the connection is closed and says why, and the fixed steps hand the queue
// out a bounded share at a time, announcing the disconnect once it is empty.
TEST_F(DispatchTest, AChatPeerFloodingTheDispatcherIsClosedAndTheQueueDrainsInBoundedSteps) {
    struct Case {
        const char* name;
        std::size_t maxQueuedBytes;  // 0: the default
        int packets;
        std::size_t messageBytes;
        std::size_t queued;  // responses the queue holds when the connection closes
    };
    // Each case meets a different bound. The 10000 empty responses reach the limit on their
    // number. Of the 400000-byte ones two make 800000 bytes, and a third would make 1200000, over
    // the limit of 1000000.
    const Case cases[] = {
        {"many empty responses", 0, 10000, 0, ResponseLimits{}.maxQueued},
        {"a few large ones", 1000000, 5, 400000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dispatcher is shared by both cases, so each starts from the default limits before it
        // sets its own.
        dispatcher_->limits = ResponseLimits{};
        if (c.maxQueuedBytes > 0) {
            dispatcher_->limits.maxQueuedBytes = c.maxQueuedBytes;
        }
        int dispatched = 0;
        int notices = 0;
        // The handlers of the previous case refer to its counters, which no longer exist, so they
        // are removed before anything is dispatched again.
        dispatcher_->micInputNotice.Clear();
        dispatcher_->disConnetNotice.Clear();
        dispatcher_->micInputNotice +=
            Callback<const ClientResponse&>::FromLambda([&](const ClientResponse&) { ++dispatched; });
        dispatcher_->disConnetNotice += Callback<>::FromLambda([&] { ++notices; });

        LogCapture log;
        LocalServer server;
        ChatSocket chat;
        chat.Connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.WaitClient());
        ASSERT_TRUE(WaitFor([&] { return chat.isConnected(); }));
        Bytes flood;
        for (int i = 0; i < c.packets; ++i) {
            const Bytes one = Response(201, std::string(c.messageBytes, 's'));
            flood.insert(flood.end(), one.begin(), one.end());
        }
        // Send may block or throw once the client has closed, and the test has to watch for that
        // close meanwhile. The catch is needed because an exception that leaves a thread's
        // function ends the whole program.
        std::thread sender([&] {
            try {
                server.Send(flood);
            } catch (const std::exception&) {
                // the client closed while the rest was on its way
            }
        });
        ASSERT_TRUE(WaitFor([&] { return !chat.isConnected(); }));
        sender.join();
        // No step has run since the flood began, so the queue holds exactly what it accepted
        // before it refused a response.
        EXPECT_EQ(dispatcher_->queuedResponses(), c.queued);
        EXPECT_LE(dispatcher_->queuedBytes(), dispatcher_->limits.maxQueuedBytes);
        EXPECT_TRUE(log.Contains("closing the connection", LogLevel::Error));
        EXPECT_TRUE(log.Contains("at most " + std::to_string(dispatcher_->limits.maxQueued) + " responses, " +
                                     std::to_string(dispatcher_->limits.maxQueuedBytes) + " bytes",
                                 LogLevel::Error))
            << "names the dispatcher's bounds";

        std::size_t left = c.queued;
        while (left > 0) {
            Step();
            const std::size_t now = dispatcher_->queuedResponses();
            // An ASSERT, because a step that takes nothing would leave left unchanged and the loop
            // would never end.
            ASSERT_LT(now, left) << "every step takes at least one";
            EXPECT_LE(left - now, dispatcher_->limits.perStep);
            // The notice is due in the very step that empties the queue, neither earlier nor one
            // step later.
            EXPECT_EQ(notices, now == 0 ? 1 : 0) << "the disconnect comes after the queued responses";
            left = now;
        }
        EXPECT_EQ(dispatched, static_cast<int>(c.queued));
        // One more step on the empty queue shows that the disconnect is not announced twice.
        Step();
        EXPECT_EQ(notices, 1);
    }
    dispatcher_->limits = ResponseLimits{};
}

TEST_F(DispatchTest, AChatMessageWithoutAConnectionConnectsToTheChatServerFirst) {
    LocalServer server;
    // The chat address is global state, so it is saved here and put back at the end for the tests
    // that run later.
    const std::string savedUrl = APIS::chatSocketUrl;
    const std::int32_t savedPort = APIS::chatSocketPort;
    APIS::chatSocketUrl = "127.0.0.1";
    APIS::chatSocketPort = server.port();
    LocalServer first;
    ChatSocket chat;
    chat.Connect("127.0.0.1", first.port());
    ASSERT_TRUE(first.WaitClient());
    ASSERT_TRUE(WaitFor([&] { return chat.isConnected(); }));
    // Connecting to another server and dropping that connection gives a socket that once had a
    // client and now has none, the state in which sendMsg has to connect by itself.
    chat.DisConnect();  // no client now
    LoginChatRequest login(5);
    chat.sendMsg(login);
    // The checks from here on are EXPECTs, so a failure still reaches the lines that restore the
    // address.
    EXPECT_TRUE(server.WaitClient()) << "the message connected to the configured chat server";
    EXPECT_TRUE(WaitFor([&] { return chat.isConnected(); }));
    // The same request is sent again because the first call was used up by connecting.
    chat.sendMsg(login);
    EXPECT_EQ(server.Read(17), login.ToBytes()) << "the first message only connected";
    APIS::chatSocketUrl = savedUrl;
    APIS::chatSocketPort = savedPort;
}

TEST_F(DispatchTest, ChatConnectThatCannotStartIsRetriedABoundedNumberOfTimes) {
    LogCapture log;
    ChatSocket chat;
    chat.Connect("", 10112);
    // The retries run in the background after Connect has returned, so the test waits for the
    // count to reach its bound.
    ASSERT_TRUE(WaitFor([&] { return chat.connectAttempts() == ChatSocket::kConnectAttempts; }));
    // Two pauses are long enough for one more attempt to show if the bound did not hold.
    std::this_thread::sleep_for(ChatSocket::kRetryPause * 2);
    EXPECT_EQ(chat.connectAttempts(), ChatSocket::kConnectAttempts);
    // The expected text spells out 3, so it has to change together with kConnectAttempts.
    EXPECT_TRUE(log.Contains("connect attempt 3 of 3 failed"));
}

TEST_F(DispatchTest, AChatConnectNobodyAnswersIsLoggedWithItsReasonAndLeavesNoClient) {
    LogCapture log;
    ChatSocket chat;
    chat.Connect("127.0.0.1", testing::ClosedPort());
    // Nobody listening is found out after Connect has returned, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return log.Contains("ChatSocket: connect failed: ", LogLevel::Error); }));
    EXPECT_FALSE(chat.isConnected());
    chat.Connect("127.0.0.1", 70000);
    // Checked without a wait: the range of the port is tested inside Connect, and 70000 lies above
    // the largest TCP port.
    EXPECT_TRUE(log.Contains("chat-server port 70000 is outside 1..65535", LogLevel::Error));
}

TEST_F(DispatchTest, OlderClientParsesOnlyTheBytesItReceived) {
    LocalServer server;
    // This client connects in its constructor and starts receiving by itself, so there is no call
    // to Connect.
    CustomSocket11 client("127.0.0.1", server.port());
    ASSERT_TRUE(server.WaitClient());
    HeadRequest head;
    client.sendMsg(head);
    EXPECT_EQ(server.Read(9), head.ToBytes());

    // The older layout: a 16-bit message length at offset 13.
    Bytes ok{1, 0, 0, 0, 17, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 'o', 'k'};
    // In this layout lens is the full size, 1 + 4 + 4 + 4 + 2 + 2 = 17, whereas in the newer one a
    // 17-byte packet carries lens 16.
    ASSERT_EQ(ok.size(), 17u);
    server.Send(ok);
    ASSERT_TRUE(WaitFor([&] { return dispatcher_->queuedResponses() == 1; }));
    std::vector<std::string> got;
    dispatcher_->LoginCallBack += Callback<const ClientResponse&>::FromLambda(
        [&](const ClientResponse& r) { got.push_back(r.message); });
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"ok"}));

    // A response cut short must not be completed from stale bytes left in the buffer.
    LogCapture log;
    const auto before = client.completedReceives();
    // The header again announces two letters, but only 16 of the 17 bytes come. In a reused buffer
    // the k of the first response would still stand at offset 16, and reading it would deliver
    // "ok" a second time.
    server.Send(Bytes{1, 0, 0, 0, 17, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 'o'});
    ASSERT_TRUE(WaitFor([&] { return client.completedReceives() > before; }));
    Step();
    // The step would have handed out a queued response, so a count still at 1 shows that the cut
    // one was not queued.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(log.Contains("socket exception", LogLevel::Error));
    EXPECT_FALSE(client.isReceiving());
}

// A response the full queue refuses is not dropped quietly: the older client closes its connection
// with an error naming the bounds, and the game hears of the disconnect after what was queued.
TEST_F(DispatchTest, OlderClientClosesWhenTheDispatchersQueueIsFull) {
    // With a bound of 2 the third response is the first one refused.
    dispatcher_->limits.maxQueued = 2;
    std::vector<std::string> got;
    dispatcher_->LoginCallBack += Callback<const ClientResponse&>::FromLambda(
        [&](const ClientResponse& r) { got.push_back(r.message); });
    int notices = 0;
    dispatcher_->disConnetNotice += Callback<>::FromLambda([&] { ++notices; });
    const auto older = [](char c) {
        // A 16-byte response with code 2, message length 1 and one letter. The cast is required
        // because a braced list does not allow a char to narrow to an unsigned byte.
        return Bytes{1, 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, static_cast<std::uint8_t>(c)};
    };

    LogCapture log;
    LocalServer server;
    CustomSocket11 client("127.0.0.1", server.port());
    ASSERT_TRUE(server.WaitClient());
    server.Send(older('a'));
    ASSERT_TRUE(WaitFor([&] { return dispatcher_->queuedResponses() == 1; }));
    // Sent only after the first is queued, so that each response reaches the client in a receive
    // of its own.
    server.Send(older('b'));
    ASSERT_TRUE(WaitFor([&] { return dispatcher_->queuedResponses() == 2; }));
    EXPECT_TRUE(client.isReceiving()) << "a full queue alone is no failure";
    server.Send(older('c'));
    ASSERT_TRUE(WaitFor([&] { return !client.isReceiving(); }))
        << "the refused response closes the connection";
    EXPECT_TRUE(
        log.Contains("at most 2 responses, " + std::to_string(dispatcher_->limits.maxQueuedBytes) + " bytes",
                     LogLevel::Error));
    EXPECT_TRUE(log.Contains("closing the connection", LogLevel::Error));

    // Both queued responses and the notice come in this one step. The refused c must not show up
    // among them.
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(notices, 1) << "the disconnect comes after the queued responses";
    Step();
    EXPECT_EQ(notices, 1);
    dispatcher_->limits = ResponseLimits{};
}

// Both failures are checked straight after construction: the constructor tries to connect before
// it returns, and it logs a failure where it might have thrown.
TEST(CustomSocket11Unreachable, LogsTheSocketErrorAndDoesNotReceive) {
    LogCapture log;
    CustomSocket11 client("127.0.0.1", testing::ClosedPort());
    EXPECT_TRUE(log.Contains("SocketException  == ", LogLevel::Error));
    EXPECT_FALSE(client.isReceiving());

    // A missing address takes a different path from a refused connection and logs a text of its
    // own, but it ends in the same state, not receiving.
    CustomSocket11 noAddress("", 1101);
    EXPECT_TRUE(log.Contains("argumentNullException: = no game-server address is set", LogLevel::Error));
    EXPECT_FALSE(noAddress.isReceiving());
}

}  // namespace
}  // namespace canopy
