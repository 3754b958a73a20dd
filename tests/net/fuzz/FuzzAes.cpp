// libFuzzer target for the payload decryption. The first byte picks the key length (16, 24 or 32
// bytes, or one AES does not take) and whether the vector has its 16 bytes; the rest is the
// ciphertext. Decryption either gives a plaintext or raises std::runtime_error (a wrong key or
// vector, a ciphertext that is not whole blocks, bad padding); a plaintext encrypts back to exactly
// the ciphertext, in bytes and as Base64 text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "net/AESEncryptCode.h"
#include "net/AESEncryptTool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A tool on its own "KeyCode" object for each key and vector shape, made once.
canopy::AESEncryptTool& Tool(std::uint8_t choice) {
    static canopy::Engine engine;
    static canopy::AESEncryptTool* tools[8] = {};
    const std::size_t index = choice % 8;
    if (tools[index] == nullptr) {
        constexpr std::size_t kKeyLengths[] = {16, 24, 32, 20};
        canopy::GameObject& go = canopy::GameObject::Create("KeyCode");
        auto& code = go.AddComponent<canopy::AESEncryptCode>();
        code.CryptKey = std::string(kKeyLengths[index % 4], static_cast<char>('a' + index));
        code.CryptIV = index < 4 ? std::string("0123456789abcdef") : std::string("short vector");
        tools[index] = &go.AddComponent<canopy::AESEncryptTool>();
        tools[index]->Init();
    }
    return *tools[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const canopy::AESEncryptTool& tool = Tool(data[0]);
    const std::vector<std::uint8_t> cipherText(data + 1, data + size);
    std::vector<std::uint8_t> plain = cipherText;
    try {
        tool.DecipherByte(plain);
    } catch (const std::runtime_error&) {
        try {
            (void)tool.Decipher(cipherText);
        } catch (const std::runtime_error&) {
            return 0;
        }
        std::abort();  // one way of decrypting refused what the other took
    }
    Check(tool.Decipher(cipherText) == std::string(plain.begin(), plain.end()));
    std::vector<std::uint8_t> again = plain;
    tool.EncryptByte(again);
    Check(again == cipherText);
    std::string base64(4 * ((cipherText.size() + 2) / 3) + 1, '\0');
    base64.resize(
        static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                                 cipherText.data(), static_cast<int>(cipherText.size()))));
    Check(tool.Encrypt(plain) == base64);
    return 0;
}
