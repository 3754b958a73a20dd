/*
 * Tests the AES tool and its key settings, then the component that asks a time service for the
 * date and splits its reply. The AES tests build a KeyCode object holding the settings and the
 * tool side by side, and encrypt and decrypt byte buffers in place. The time tests feed reply
 * texts straight to the splitter, then run the whole request against a one-shot HTTP server on the
 * local machine and against a closed port. Those requests advance only while the test ticks
 * frames, so each test polls until the component reports that it has finished.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <asio.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "net/AESEncryptCode.h"
#include "net/AESEncryptTool.h"
#include "net/GetNetTime.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "testing/EngineFixture.h"
#include "testing/LocalServer.h"

namespace canopy {
namespace {

using testing::Bytes;

class AESTest : public testing::EngineTest {
protected:
    // Test material only: deployments set theirs through configuration.
    AESEncryptTool& MakeKeyCode(const std::string& key, const std::string& iv) {
        // The settings are filled in before the tool joins them on the same object, so the tool
        // never sees the component without its key.
        GameObject& go = GameObject::Create("KeyCode");
        auto& code = go.AddComponent<AESEncryptCode>();
        code.CryptKey = key;
        code.CryptIV = iv;
        return go.AddComponent<AESEncryptTool>();
    }
};

Bytes Hex(const std::string& hex) {
    Bytes out;
    // Two digits make one byte, so "2b7e" gives 0x2b, 0x7e. An odd last digit would become a byte
    // of its own, and a pair that starts with no hex digit makes stoi throw.
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST_F(AESTest, InstanceFindsKeyCodeAndMatchesThePublishedCbcVector) {
    // Asked before the object exists and again after, which also shows that an early null is not
    // remembered.
    EXPECT_EQ(AESEncryptTool::instance(), nullptr) << "no KeyCode object yet";
    const Bytes key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    AESEncryptTool& made =
        MakeKeyCode(std::string(key.begin(), key.end()), std::string(iv.begin(), iv.end()));
    AESEncryptTool* tool = AESEncryptTool::instance();
    ASSERT_EQ(tool, &made);
    Bytes data = Hex("6bc1bee22e409f96e93d7e117393172a");
    tool->EncryptByte(data);
    // Padding is always added, so a full 16-byte block grows by another whole block. Only the
    // first 16 bytes can be held against the published vector; the rest is encrypted padding.
    ASSERT_EQ(data.size(), 32u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 16), Hex("7649abac8119b246cee98e9b12e9197d"));
}

TEST_F(AESTest, KeySettingsComeFromTheFileThenTheEnvironmentAndABadFileIsNamedNotShown) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("canopy-aes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "keys.json") << R"({"aesKey": "0123456789abcdef", "aesIV": 7})";
    std::ofstream(dir / "broken.json") << "{\"aesKey\": \"s3cret-in-a-broken-file";
    auto& code = GameObject::Create("KeyCode").AddComponent<AESEncryptCode>();
    // Variables set in the shell that runs the tests would otherwise fill in the missing vector.
    unsetenv("CANOPY_AES_KEY");
    unsetenv("CANOPY_AES_IV");
    EXPECT_FALSE(code.LoadSettings((dir / "keys.json").string())) << "no vector: a number is no text";
    EXPECT_EQ(code.CryptKey, "0123456789abcdef");
    EXPECT_TRUE(code.CryptIV.empty());
    setenv("CANOPY_AES_IV", "fedcba9876543210", 1);
    // With no file named, the key read before stays in place and the environment adds the vector,
    // so the pair is complete.
    EXPECT_TRUE(code.LoadSettings(""));
    EXPECT_EQ(code.CryptIV, "fedcba9876543210");

    LogCapture log;
    setenv("CANOPY_AES_KEY", "from-the-environment", 1);
    // The vector still comes from the variable set above. The 20-character key is no AES size, yet
    // loading succeeds: the length is not judged here but when encrypting.
    EXPECT_TRUE(code.LoadSettings((dir / "broken.json").string()));
    EXPECT_EQ(code.CryptKey, "from-the-environment");
    EXPECT_TRUE(log.Contains("broken.json is not a readable JSON object", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("s3cret")) << "the file's content stays out of the log";
    EXPECT_TRUE(code.LoadSettings((dir / "missing.json").string()));
    EXPECT_TRUE(log.Contains("missing.json is not a readable JSON object", LogLevel::Warning));
    // The environment belongs to the whole process, so later tests would inherit these values.
    unsetenv("CANOPY_AES_KEY");
    unsetenv("CANOPY_AES_IV");
    std::filesystem::remove_all(dir);
}

TEST_F(AESTest, RoundTripsAndLengthsForEveryKeySize) {
    for (const std::string& key : {std::string(16, 'k'), std::string(24, 'k'), std::string(32, 'k')}) {
        SCOPED_TRACE(key.size());
        AESEncryptTool& tool = MakeKeyCode(key, "0123456789abcdef");
        tool.Init();
        // The output length is (in / 16 + 1) * 16: 20 bytes give 32, and 32 give 48.
        for (const auto& [in, out] : std::vector<std::pair<std::size_t, std::size_t>>{
                 {0, 16}, {1, 16}, {15, 16}, {16, 32}, {20, 32}, {31, 32}, {32, 48}, {100, 112}}) {
            Bytes plain(in);
            for (std::size_t i = 0; i < in; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
            Bytes data = plain;
            tool.EncryptByte(data);
            EXPECT_EQ(data.size(), out) << in << " bytes";
            tool.DecipherByte(data);
            EXPECT_EQ(data, plain);
        }
        const std::string b64 = tool.Encrypt(Bytes(20, 'x'));
        // Twenty bytes encrypt to 32, and base64 writes each started group of three as four
        // characters: 11 * 4 = 44.
        EXPECT_EQ(b64.size(), 44u);
        // Decipher takes the raw cipher bytes, not the base64 text that Encrypt returns.
        EXPECT_EQ(tool.Decipher([&] {
            Bytes c(20, 'x');
            tool.EncryptByte(c);
            return c;
        }()),
                  std::string(20, 'x'));
        // Removed at once, so that the next key size does not meet a second KeyCode object.
        Object::DestroyImmediate(&tool.gameObject());
    }
}

TEST_F(AESTest, BadMaterialAndCiphertextRaiseErrorsThatNameNoKey) {
    const std::string secret = "s3cr3t-key-15ch";  // 15 bytes: not an AES key size
    AESEncryptTool& tool = MakeKeyCode(secret, "0123456789abcdef");
    tool.Init();
    LogCapture log;
    Bytes data(10, 1);
    try {
        tool.EncryptByte(data);
        FAIL() << "a 15-byte key must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos);
    }
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.message.find(secret), std::string::npos);

    tool.GetComponent<AESEncryptCode>()->CryptKey = std::string(16, 'k');
    tool.Init();
    // 17 bytes are not a whole number of 16-byte blocks.
    Bytes partial(17, 0);
    EXPECT_THROW(tool.DecipherByte(partial), std::runtime_error);
    Bytes cipher(20, 9);
    tool.EncryptByte(cipher);
    ASSERT_EQ(cipher.size(), 32u);
    // CBC: flipping the first block's last byte flips the second block's last plaintext byte, the
    // padding length, so the padding no longer checks out.
    cipher[15] ^= 0x55;
    // Twenty bytes carry twelve of padding, so the last plaintext byte is 12. Flipped with 0x55 it
    // reads 89, more than a block can hold.
    EXPECT_THROW(tool.DecipherByte(cipher), std::runtime_error);
}

TEST_F(AESTest, IsNeedAESLowerCasesOnlyTheListEntries) {
    AESEncryptTool& tool = MakeKeyCode(std::string(16, 'k'), "0123456789abcdef");
    tool.AES_FileList = {"Data.JSON", "other.txt"};
    EXPECT_TRUE(tool.IsNeedAES("data.json"));
    // The name asked for is compared as it is, so callers must pass it in lower case.
    EXPECT_FALSE(tool.IsNeedAES("Data.json"));
    EXPECT_FALSE(tool.IsNeedAES("missing.json"));
}

// Splitting stops at the first piece that is no number: in "2021-x-7" the 7 is not read either,
// and the fields from there on stay zero. Whatever follows the sixth piece is ignored.
TEST(GetNetTimeSplit, ParsesTheSixPiecesInOrder) {
    struct Case {
        const char* reply;
        bool complete;
        std::vector<int> fields;  // year, month, day, hour, min, sec
    };
    const std::vector<Case> cases = {
        {"2021-3-7 18:05:09", true, {2021, 3, 7, 18, 5, 9}},
        {"2021-03-07 08:05:09", true, {2021, 3, 7, 8, 5, 9}},
        {"2021-3-7 18:05:09 GMT", true, {2021, 3, 7, 18, 5, 9}},
        {"2021-3-7 18:05:09\n", true, {2021, 3, 7, 18, 5, 9}},
        {"2021-3-7", false, {2021, 3, 7, 0, 0, 0}},
        {"2021-x-7 18:05:09", false, {2021, 0, 0, 0, 0, 0}},
        {"", false, {0, 0, 0, 0, 0, 0}},
        {"2021-3-7 2147483648:0:0", false, {2021, 3, 7, 0, 0, 0}},  // past 32 bits: no wrap-around
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A new engine and component for each case, so no field keeps a number from the case
        // before.
        Engine engine;
        auto& t = GameObject::Create("time").AddComponent<GetNetTime>();
        EXPECT_EQ(t.SplitTime(c.reply), c.complete);
        EXPECT_EQ((std::vector<int>{t.year, t.mouth, t.day, t.hour, t.min, t.sec}), c.fields);
    }
}

// Answers one HTTP request with `body`.
std::future<void> ServeOnce(asio::ip::tcp::acceptor& acceptor, std::string body) {
    // The acceptor is held by reference and must outlive the returned future. The thread blocks
    // until a client connects.
    return std::async(std::launch::async, [&acceptor, body = std::move(body)] {
        asio::ip::tcp::socket s(acceptor.get_executor());
        acceptor.accept(s);
        asio::streambuf request;
        asio::read_until(s, request, "\r\n\r\n");
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
        asio::write(s, asio::buffer(reply));
    });
}

class NetTimeTest : public testing::EngineTest {};

TEST_F(NetTimeTest, FetchesFromTheTimeServiceThroughARoutine) {
    asio::io_context io;
    // Port 0 lets the system choose a free one. The acceptor already listens here, so a connection
    // made before the thread reaches accept simply waits.
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    auto served = ServeOnce(acceptor, "2024-11-30 23:59:58");
    GameObject& go = GameObject::Create("time");
    // Kept inactive until timeURL is set, so the request cannot start with another address.
    go.SetActive(false);
    auto& t = go.AddComponent<GetNetTime>();
    t.timeURL =
        "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/cgi-bin/cgi_svrtime";
    go.SetActive(true);
    for (int i = 0; i < 2000 && !t.finished(); ++i) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(t.finished());
    // Waits for the server thread and rethrows anything it threw.
    served.get();
    EXPECT_EQ((std::vector<int>{t.year, t.mouth, t.day, t.hour, t.min, t.sec}),
              (std::vector<int>{2024, 11, 30, 23, 59, 58}));
}

TEST_F(NetTimeTest, AFailedRequestLogsAnErrorAndLeavesTheFieldsZero) {
    LogCapture log;
    GameObject& go = GameObject::Create("time");
    go.SetActive(false);
    auto& t = go.AddComponent<GetNetTime>();
    t.timeURL = "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/cgi-bin/cgi_svrtime";
    go.SetActive(true);
    for (int i = 0; i < 2000 && !t.finished(); ++i) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed request finishes too, so finished() alone does not mean that a time arrived.
    ASSERT_TRUE(t.finished());
    EXPECT_TRUE(log.Contains("GetNetTime: the time request", LogLevel::Error));
    EXPECT_EQ(t.year + t.mouth + t.day + t.hour + t.min + t.sec, 0);
}

}  // namespace
}  // namespace canopy
