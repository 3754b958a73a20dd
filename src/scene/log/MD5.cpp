/*
 * Computes a file's MD5 by streaming it through an OpenSSL context in fixed-size blocks, so memory
 * use does not grow with the file. The public method answers a missing file itself and hands the
 * rest to Digest, whose exceptions it rethrows with its own prefix.
 */
#include "scene/log/MD5.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace canopy {

namespace {

// Deleter for the unique_ptr in Digest, so the context is released on the normal return and on
// each throw.
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string Digest(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + fileName);
    }
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    std::array<char, std::size_t{64} * 1024> buffer{};
    // The last read usually comes up short and ends the loop, but its bytes still count: 100000
    // bytes arrive as 65536 and then 34464.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
            throw std::runtime_error("digest update failed");
        }
    }
    // Reaching the end also stops the loop, so only bad() marks a real read error here.
    if (in.bad()) {
        throw std::runtime_error("read error in " + fileName);
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        throw std::runtime_error("digest final failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(std::size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xa7 becomes "a7".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string MD5::GetMD5HashFromFile(const std::string& fileName) {
    std::error_code ec;
    // With the error_code overload a failed query does not throw; it yields false and so also
    // returns "".
    if (!std::filesystem::exists(fileName, ec)) {
        return "";
    }
    try {
        return Digest(fileName);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("GetMD5HashFromFile() fail,error:") + e.what());
    }
}

}  // namespace canopy
