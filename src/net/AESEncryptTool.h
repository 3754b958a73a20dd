#pragma once
// AES-CBC with PKCS#7 padding over whole payloads, with the key and vector of the "KeyCode" object's
// AESEncryptCode; and the list of files stored encrypted. Every operation uses a fresh cipher context.
// Errors (a key of a length AES does not take, a vector that is not 16 bytes, a ciphertext that is not
// whole blocks, bad padding) are raised to the caller as std::runtime_error; key material never
// appears in a message.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace canopy {

class AESEncryptTool : public Behaviour {
public:
    AESEncryptTool() = default;
    AESEncryptTool(const AESEncryptTool&) = default;
    AESEncryptTool& operator=(const AESEncryptTool&) = delete;
    ~AESEncryptTool() override;

    // The tool on the scene object named "KeyCode", initialised on first use and kept while it lives;
    // nullptr without one.
    static AESEncryptTool* instance();

    // Reads the key and vector from the AESEncryptCode on the same object.
    void Init();
    // True when some entry of AES_FileList, lower-cased, equals fileName exactly.
    [[nodiscard]] bool IsNeedAES(const std::string& fileName) const;

    void EncryptByte(std::vector<std::uint8_t>& contentBytes) const;
    void DecipherByte(std::vector<std::uint8_t>& contentBytes) const;
    // The encryption as standard Base64.
    [[nodiscard]] std::string Encrypt(const std::vector<std::uint8_t>& contentBytes) const;
    // The decryption as UTF-8 text.
    [[nodiscard]] std::string Decipher(const std::vector<std::uint8_t>& contentBytes) const;

    std::vector<std::string> AES_FileList;

private:
    [[nodiscard]] std::vector<std::uint8_t> Transform(const std::vector<std::uint8_t>& input,
                                                      bool encrypt) const;

    std::vector<std::uint8_t> _keyBytes;
    std::vector<std::uint8_t> _ivBytes;
};

}  // namespace canopy
