/*
 * Encrypts and decrypts whole payloads with AES-CBC through OpenSSL. The four public operations
 * all go through Transform and differ only in direction and in the form of their result. Transform
 * works on byte copies of the key and vector that Init takes, so Init has to run first, and again
 * if the texts on AESEncryptCode change. instance() does this when it finds the tool in the scene.
 */
#include "net/AESEncryptTool.h"

#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <stdexcept>

#include "net/AESEncryptCode.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveInstance.h"
#include "platform/core/Ref.h"

namespace canopy {
namespace {

// The key's length alone selects the AES variant. An empty key, as before Init, ends in the
// default case and throws.
const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw std::runtime_error("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keyBytes));
    }
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

AESEncryptTool* AESEncryptTool::instance() {
    auto& place = LiveInstance<AESEncryptTool>::Shared();
    if (AESEncryptTool* tool = place.Hold().get()) {
        return tool;
    }
    GameObject* keyCode = GameObject::Find("KeyCode");
    AESEncryptTool* tool = keyCode != nullptr ? keyCode->GetComponent<AESEncryptTool>() : nullptr;
    // Init runs before the tool is stored, so a held tool already has its key. A failed search
    // stores nothing, and the next call searches again.
    if (tool != nullptr) {
        tool->Init();
        place.Replace(*tool);
    }
    return tool;
}

AESEncryptTool::~AESEncryptTool() {
    // In the destructor, not OnDestroy: a tool found before its first frame is never awoken.
    LiveInstance<AESEncryptTool>::Shared().Release(*this);
}

void AESEncryptTool::Init() {
    const AESEncryptCode* code = GetComponent<AESEncryptCode>();
    // Cleared first, so that without an AESEncryptCode no earlier key stays in use.
    _keyBytes.clear();
    _ivBytes.clear();
    if (code != nullptr) {
        _keyBytes.assign(code->CryptKey.begin(), code->CryptKey.end());
        _ivBytes.assign(code->CryptIV.begin(), code->CryptIV.end());
    }
}

bool AESEncryptTool::IsNeedAES(const std::string& fileName) const {
    for (const std::string& entry : AES_FileList) {
        // Only the entry is lowered, so callers must pass a lower-case name: the entry "Map.TXT"
        // matches "map.txt" but not "Map.TXT".
        if (Lower(entry) == fileName)
            return true;
    }
    return false;
}

std::vector<std::uint8_t> AESEncryptTool::Transform(const std::vector<std::uint8_t>& input,
                                                    bool encrypt) const {
    const EVP_CIPHER* cipher = CipherFor(_keyBytes.size());
    if (_ivBytes.size() != 16) {
        throw std::runtime_error("AES vector must be 16 bytes, not " + std::to_string(_ivBytes.size()));
    }
    // Empty ciphertext passes this test, but EVP_CipherFinal_ex then refuses it for lack of a
    // final block.
    if (!encrypt && input.size() % 16 != 0) {
        throw std::runtime_error("AES ciphertext of " + std::to_string(input.size()) +
                                 " bytes is not a whole number of 16-byte blocks");
    }
    // EVP lengths are int; the margin leaves room for the added padding block.
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 32)) {
        throw std::runtime_error("AES payload too large");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, _keyBytes.data(), _ivBytes.data(),
                                  encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("AES cipher could not be set up");
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes encrypt to 32, and 16
    // also to 32.
    std::vector<std::uint8_t> out(input.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) !=
            1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        throw std::runtime_error(encrypt ? "AES encryption failed" : "AES decryption failed: wrong padding");
    }
    // Cuts the buffer to what was produced: decrypting those 32 bytes gives 16 from the update and
    // 4 from the final call.
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

void AESEncryptTool::EncryptByte(std::vector<std::uint8_t>& contentBytes) const {
    // Assigned only once Transform has returned, so an exception leaves the caller's bytes
    // unchanged.
    contentBytes = Transform(contentBytes, true);
}

void AESEncryptTool::DecipherByte(std::vector<std::uint8_t>& contentBytes) const {
    contentBytes = Transform(contentBytes, false);
}

std::string AESEncryptTool::Encrypt(const std::vector<std::uint8_t>& contentBytes) const {
    const std::vector<std::uint8_t> cipherText = Transform(contentBytes, true);
    // Four characters for every three bytes begun, plus the terminating NUL that EVP_EncodeBlock
    // writes but does not count: 16 bytes need 24 + 1.
    std::string base64(4 * ((cipherText.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), cipherText.data(),
                                  static_cast<int>(cipherText.size()));
    base64.resize(static_cast<std::size_t>(n));
    return base64;
}

// Takes raw cipher bytes, so the Base64 text from Encrypt must be decoded before it is passed
// here.
std::string AESEncryptTool::Decipher(const std::vector<std::uint8_t>& contentBytes) const {
    const std::vector<std::uint8_t> plain = Transform(contentBytes, false);
    return std::string(plain.begin(), plain.end());
}

}  // namespace canopy
