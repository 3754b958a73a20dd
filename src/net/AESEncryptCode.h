#pragma once
// Holds the AES key and vector texts of the "KeyCode" scene object. They are deployment secrets:
// set by the scene builder from configuration (LoadSettings), never written in code, never logged.
#include <string>

#include "platform/core/Behaviour.h"

namespace canopy {

class AESEncryptCode : public Behaviour {
public:
    // Takes the key and vector from the JSON object in the file named by CANOPY_NET_CONFIG (keys
    // "aesKey" and "aesIV") and then from the environment variables CANOPY_AES_KEY and CANOPY_AES_IV.
    // Missing values leave the fields as they are. Returns false when either is still empty.
    bool LoadSettings();
    bool LoadSettings(const std::string& configPath);

    std::string CryptIV;   // its UTF-8 bytes are the vector: 16 of them
    std::string CryptKey;  // its UTF-8 bytes are the key: 16, 24 or 32 of them
};

}  // namespace canopy
