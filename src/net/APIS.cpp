/*
 * Overlays the built-in server addresses and ports with values from a JSON file and then from the
 * environment, so a variable wins over the file. The helpers write a field only when the new value
 * is usable; otherwise the earlier value stays. The fields are static and written without a lock,
 * so loading has to finish before other threads read them.
 */
#include "net/APIS.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/log/Debug.h"

namespace canopy {
namespace {

// Accepts decimal digits only, without sign or spaces. `port` is written only on success, which
// lets EnvPort report the kept value after a failure.
bool ParsePort(std::string_view text, std::int32_t& port) {
    // Five digits reach at most 99999, so the sum below cannot overflow.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // "8080" builds up as 8, 80, 808, 8080.
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

// A missing key is passed over silently, while a value of the wrong type is logged. An empty text
// in the file is accepted and replaces the field, unlike an empty environment variable.
void ApplyText(const nlohmann::json& doc, const char* key, std::string& field) {
    if (auto it = doc.find(key); it != doc.end()) {
        if (it->is_string()) {
            field = it->get<std::string>();
        } else {
            Debug::LogWarning(std::string("net settings: \"") + key + "\" must be a text; kept " + field);
        }
    }
}

void ApplyPort(const nlohmann::json& doc, const char* key, std::int32_t& field) {
    if (auto it = doc.find(key); it != doc.end()) {
        // The range is tested on the wide type before narrowing, so a huge number cannot wrap into
        // a valid port. A quoted "8080" or a fraction such as 8080.5 is refused as well.
        if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 65535) {
            field = it->get<std::int32_t>();
        } else {
            Debug::LogWarning(std::string("net settings: \"") + key + "\" must be a port 1..65535; kept " +
                              std::to_string(field));
        }
    }
}

void EnvText(const char* name, std::string& field) {
    // A variable set to an empty text counts as not set, so it cannot blank out an address.
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
        field = value;
    }
}

void EnvPort(const char* name, std::int32_t& field) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
        if (!ParsePort(value, field)) {
            Debug::LogWarning(std::string("net settings: ") + name + " is not a port 1..65535; kept " +
                              std::to_string(field));
        }
    }
}

}  // namespace

void APIS::LoadSettings() {
    const char* path = std::getenv("CANOPY_NET_CONFIG");
    LoadSettings(path != nullptr ? path : "");
}

void APIS::LoadSettings(const std::string& configPath) {
    if (!configPath.empty()) {
        std::ifstream in(configPath);
        if (!in) {
            Debug::LogWarning("net settings: cannot open " + configPath + "; using the defaults");
        } else {
            // The arguments mean no callback and no exceptions: malformed text yields a discarded
            // value, which fails the object test below.
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            if (!doc.is_object()) {
                Debug::LogWarning("net settings: " + configPath +
                                  " is not a JSON object; using the defaults");
            } else {
                ApplyText(doc, "socketUrl", socketUrl);
                ApplyPort(doc, "socketPort", socketPort);
                ApplyText(doc, "chatSocketUrl", chatSocketUrl);
                ApplyPort(doc, "chatSocketPort", chatSocketPort);
                ApplyPort(doc, "simpleSocketPort", simpleSocketPort);
                ApplyText(doc, "UPDATE_INFO_JSON_URL", UPDATE_INFO_JSON_URL);
                ApplyText(doc, "PIC_PATH", PIC_PATH);
                ApplyText(doc, "ImgUrl", ImgUrl);
                ApplyText(doc, "timeURL", timeURL);
            }
        }
    }
    // Reached whatever happened to the file, so the environment still applies when the file is
    // missing or malformed.
    EnvText("CANOPY_SOCKET_URL", socketUrl);
    EnvPort("CANOPY_SOCKET_PORT", socketPort);
    EnvText("CANOPY_CHAT_SOCKET_URL", chatSocketUrl);
    EnvPort("CANOPY_CHAT_SOCKET_PORT", chatSocketPort);
    EnvPort("CANOPY_SIMPLE_SOCKET_PORT", simpleSocketPort);
    EnvText("CANOPY_TIME_URL", timeURL);
    EnvText("CANOPY_UPDATE_INFO_JSON_URL", UPDATE_INFO_JSON_URL);
    EnvText("CANOPY_PIC_PATH", PIC_PATH);
    EnvText("CANOPY_IMG_URL", ImgUrl);
}

}  // namespace canopy
