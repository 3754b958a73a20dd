/*
 * Fills the key and vector texts from a JSON file and then from the environment, so a non-empty
 * variable wins over the file.
 */
#include "net/AESEncryptCode.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "platform/log/Debug.h"

namespace canopy {

bool AESEncryptCode::LoadSettings() {
    const char* path = std::getenv("CANOPY_NET_CONFIG");
    return LoadSettings(path != nullptr ? path : "");
}

bool AESEncryptCode::LoadSettings(const std::string& configPath) {
    if (!configPath.empty()) {
        std::ifstream in(configPath);
        // With exceptions turned off, malformed JSON gives a discarded value and an unopened file
        // gives null. Neither is an object, so both end in the same warning.
        const nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (doc.is_object()) {
            if (auto it = doc.find("aesKey"); it != doc.end() && it->is_string())
                CryptKey = it->get<std::string>();
            if (auto it = doc.find("aesIV"); it != doc.end() && it->is_string())
                CryptIV = it->get<std::string>();
        } else {
            // The file name only: its content is secret.
            Debug::LogWarning("AESEncryptCode: " + configPath + " is not a readable JSON object");
        }
    }
    if (const char* key = std::getenv("CANOPY_AES_KEY"); key != nullptr && *key != '\0')
        CryptKey = key;
    if (const char* iv = std::getenv("CANOPY_AES_IV"); iv != nullptr && *iv != '\0')
        CryptIV = iv;
    // Only presence is tested here; AESEncryptTool checks the byte lengths when it encrypts or
    // decrypts.
    return !CryptKey.empty() && !CryptIV.empty();
}

}  // namespace canopy
