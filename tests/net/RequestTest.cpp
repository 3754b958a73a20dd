/*
 * Checks how connection settings are loaded and how requests are turned into bytes. A request
 * starts with the byte 1, a four-byte length of what follows that field, and a four-byte code,
 * most significant byte first. Ordinary requests with content add a two-byte length and the text,
 * while ChatRequest and its kinds add four-byte integers and raw bytes instead. The settings are
 * static members of APIS shared by the whole process, so the test that changes them has to clean
 * up after itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/APIS.h"
#include "net/ClientRequest.h"
#include "net/CreateRoomRequest.h"
#include "net/CurrentStatusRequest.h"
#include "net/DissoliveRoomRequest.h"
#include "net/GameBackPlayRequest.h"
#include "net/GameReadyRequest.h"
#include "net/GangCardRequest.h"
#include "net/GaveUpRequest.h"
#include "net/GetContactInfoRequest.h"
#include "net/GetGiftRequest.h"
#include "net/HeadRequest.h"
#include "net/HupaiRequest.h"
#include "net/JoinRoomRequest.h"
#include "net/LoginChatRequest.h"
#include "net/LoginRequest.h"
#include "net/MessageBoxRequest.h"
#include "net/MicInputRequest.h"
#include "net/OutRoomRequest.h"
#include "net/PengCardRequest.h"
#include "net/PutOutCardRequest.h"
#include "net/ZhanjiRequest.h"
#include "platform/process/ResetRegistry.h"
#include "testing/LocalServer.h"

namespace canopy {
namespace {

using testing::Bytes;

// The settings come from the file, then from the environment; a bad value keeps what was there.
TEST(APIS, SettingsComeFromTheFileThenTheEnvironment) {
    // The saved values serve twice: some are put back at the end, and some are the expected result
    // where a bad setting must leave the old value standing.
    const std::string savedUrl = APIS::socketUrl, savedChatUrl = APIS::chatSocketUrl,
                      savedTime = APIS::timeURL;
    const std::int32_t savedPort = APIS::socketPort, savedChat = APIS::chatSocketPort,
                       savedSimple = APIS::simpleSocketPort;
    // The process id in the name keeps test processes running side by side from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("canopy-net-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before LoadSettings opens it.
    std::ofstream(file) << R"({"socketUrl": "10.0.0.2", "socketPort": 4000, "chatSocketPort": 70000,
                               "timeURL": 5, "simpleSocketPort": 1})";
    setenv("CANOPY_SOCKET_URL", "10.0.0.3", 1);
    setenv("CANOPY_CHAT_SOCKET_URL", "", 1);  // empty: not set
    setenv("CANOPY_CHAT_SOCKET_PORT", "0", 1);
    // 1 is the lowest port accepted, and it must win over the file's 4000.
    setenv("CANOPY_SOCKET_PORT", "1", 1);
    APIS::LoadSettings(file.string());
    EXPECT_EQ(APIS::socketUrl, "10.0.0.3");
    EXPECT_EQ(APIS::socketPort, 1);
    EXPECT_EQ(APIS::chatSocketUrl, savedChatUrl);
    EXPECT_EQ(APIS::chatSocketPort, savedChat) << "70000 and 0 are no ports";
    EXPECT_EQ(APIS::simpleSocketPort, 1);
    EXPECT_EQ(APIS::timeURL, savedTime) << "a number is no address";
    // One past the largest port, trailing text, a sign, and too many digits. The port stays at the
    // 1 set by the first load, which shows that a refused value does not fall back to the default.
    for (const char* bad : {"65536", "12a", "-5", "123456"}) {
        setenv("CANOPY_SOCKET_PORT", bad, 1);
        APIS::LoadSettings("");
        EXPECT_EQ(APIS::socketPort, 1) << bad;
    }
    // Environment variables outlive the test, so they are removed before later tests can load
    // them.
    for (const char* name :
         {"CANOPY_SOCKET_URL", "CANOPY_CHAT_SOCKET_URL", "CANOPY_CHAT_SOCKET_PORT", "CANOPY_SOCKET_PORT"}) {
        unsetenv(name);
    }
    std::filesystem::remove(file);
    // A process reset brings back every default.
    APIS::chatSocketPort = 1;
    APIS::chatSocketUrl = "10.0.0.4";
    // The port and URL set just before differ from the defaults, so the checks below cannot pass
    // unless the reset really wrote them.
    ResetRegistry::ResetAll();
    EXPECT_EQ(APIS::socketUrl, "127.0.0.1");
    EXPECT_EQ(APIS::socketPort, 10122);
    EXPECT_EQ(APIS::chatSocketUrl, "127.0.0.1");
    EXPECT_EQ(APIS::chatSocketPort, 10112);
    EXPECT_EQ(APIS::simpleSocketPort, 1101);
    APIS::socketUrl = savedUrl;
    APIS::socketPort = savedPort;
    APIS::chatSocketPort = savedChat;
    APIS::simpleSocketPort = savedSimple;
}

// Len counts the bytes after the length field, and totelLenght adds the 5 bytes up to its end. A
// bare code gives 4 and 9.
TEST(ClientRequest, WireExamplesByteForByte) {
    HeadRequest head;
    EXPECT_EQ(head.ToBytes(), (Bytes{0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x30}));
    EXPECT_EQ(head.Len, 4);
    EXPECT_EQ(head.totelLenght, 9);

    CurrentStatusRequest status;
    // Length 8 is 4 for the code, 2 for the content length and 2 for "dd". The code 0x1004 is
    // 4100.
    EXPECT_EQ(status.ToBytes(),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x10, 0x04, 0x00, 0x02, 0x64, 0x64}));

    JoinRoomRequest three("\xE4\xBD\xA0");  // one character, three UTF-8 bytes
    const Bytes bytes = three.ToBytes();
    // Lengths count bytes, not characters: 4 + 2 + 3 = 9, and 14 with the first 5 bytes.
    EXPECT_EQ(three.Len, 9);
    EXPECT_EQ(bytes.size(), 14u);
    EXPECT_EQ(three.messageContentLength, 3);

    MessageBoxRequest box(-1, 7);
    EXPECT_EQ(box.messageContent, "-1|7");
    // The content length sits in bytes 9 and 10, high byte first, so a small length appears in
    // byte 10.
    EXPECT_EQ(box.ToBytes()[10], 4) << "content length 4";
    EXPECT_EQ(MessageBoxRequest(3, 1024).messageContent, "3|1024");
}

TEST(ClientRequest, EveryRequestClassCarriesItsCodeAndContent) {
    struct Case {
        std::unique_ptr<ClientRequest> request;
        std::int32_t code;
        std::string content;
    };
    // The cases are pushed one by one because a unique_ptr cannot be copied, and a braced
    // initializer list would have to copy its elements into the vector.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<LoginRequest>("user"), 1, "user"});
    cases.push_back({std::make_unique<LoginRequest>(), 0, ""});
    cases.push_back({std::make_unique<JoinRoomRequest>("r"), 3, "r"});
    cases.push_back({std::make_unique<CreateRoomRequest>("c"), 9, "c"});
    cases.push_back({std::make_unique<OutRoomRequest>("o"), 19, "o"});
    cases.push_back({std::make_unique<HeadRequest>(), 48, ""});
    cases.push_back({std::make_unique<MessageBoxRequest>(2, 5), 203, "2|5"});
    cases.push_back({std::make_unique<DissoliveRoomRequest>("d"), 275, "d"});
    cases.push_back({std::make_unique<CurrentStatusRequest>(), 4100, "dd"});
    cases.push_back({std::make_unique<ZhanjiRequest>("z"), 8193, "z"});
    cases.push_back({std::make_unique<GameBackPlayRequest>("42"), 12289, "42"});
    cases.push_back({std::make_unique<HupaiRequest>("h"), 1048585, "h"});
    cases.push_back({std::make_unique<GaveUpRequest>(), 1048597, "gaveup"});
    cases.push_back({std::make_unique<GetContactInfoRequest>(), 1402470, ""});
    cases.push_back({std::make_unique<GameReadyRequest>(), 3355443, "ss"});
    cases.push_back({std::make_unique<GetGiftRequest>("g"), 8947848, "g"});
    cases.push_back({std::make_unique<PengCardRequest>(), 0, ""});
    cases.push_back({std::make_unique<PutOutCardRequest>(), 0, ""});
    // The two arguments leave no trace in the bytes: code 0 and no content, as for the two
    // requests before it.
    cases.push_back({std::make_unique<GangCardRequest>(3, 4), 0, ""});
    for (Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Bytes bytes = c.request->ToBytes();
        // An assertion, so that the fixed indexes up to 8 below are not read from a shorter
        // vector.
        ASSERT_GE(bytes.size(), 9u);
        EXPECT_EQ(bytes[0], 1);
        // Rebuilds the code from bytes 5 to 8: 0x00, 0x00, 0x10, 0x04 gives 4100.
        EXPECT_EQ((bytes[5] << 24) | (bytes[6] << 16) | (bytes[7] << 8) | bytes[8], c.code);
        // Without content the two-byte length field is left out as well, hence 9 and not 11.
        // "user" gives 11 + 4 = 15.
        EXPECT_EQ(bytes.size(), c.content.empty() ? 9u : 11u + c.content.size());
        if (!c.content.empty()) {
            EXPECT_EQ(std::string(bytes.begin() + 11, bytes.end()), c.content);
        }
    }
}

// The limit is that of a signed 16-bit number: 32767 is sent as 0x7F 0xFF, and one byte more
// throws rather than being cut or wrapped. Building the oversized request is allowed; ToBytes is
// what refuses it.
TEST(ClientRequest, ContentOverTheSixteenBitFieldIsRefused) {
    JoinRoomRequest fits(std::string(32767, 'a'));
    const Bytes bytes = fits.ToBytes();
    EXPECT_EQ(bytes[9], 0x7F);
    EXPECT_EQ(bytes[10], 0xFF);
    JoinRoomRequest tooLarge(std::string(32768, 'a'));
    EXPECT_THROW((void)tooLarge.ToBytes(), RequestTooLargeError);
}

TEST(ChatRequest, LayoutsByteForByte) {
    LoginChatRequest login(5);
    // Length 12 covers the code 202 (0xCA) and two integers, 1 and the constructor's 5, with no
    // content length between them.
    EXPECT_EQ(login.ToBytes(), (Bytes{0x01, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0xCA, 0x00, 0x00, 0x00,
                                      0x01, 0x00, 0x00, 0x00, 0x05}));
    EXPECT_EQ(login.totelLenght, 17);

    auto users = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{7, 9});
    MicInputRequest mic(users, std::make_shared<Bytes>(Bytes{0xA, 0xB, 0xC}));
    const Bytes bytes = mic.ToBytes();
    // 4 for the code, 4 for the number of users, 2 * 4 for the users, 4 for the byte count and 3
    // bytes of data make 23.
    EXPECT_EQ(mic.Len, 23);
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.end()),
              (Bytes{0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, 3, 0xA, 0xB, 0xC}));

    MicInputRequest silent(users, std::make_shared<Bytes>());
    // With no data the byte count is dropped too, not sent as zero: 4 + 4 + 8 = 16, plus the first
    // 5 bytes.
    EXPECT_EQ(silent.ToBytes().size(), 21u);
    EXPECT_EQ(silent.Len, 16);

    ChatRequest withSender;
    withSender.headCode = 200;
    withSender.myUUid = 77;
    // Without users or data, myUUid directly follows the code, giving length 8 and 13 bytes in
    // all.
    EXPECT_EQ(withSender.ToBytes(), (Bytes{1, 0, 0, 0, 8, 0, 0, 0, 200, 0, 0, 0, 77}));
}

}  // namespace
}  // namespace canopy
