#pragma once
// JSON values and objects: a node's value text parsed as a number, a well-formedness check, and the
// object serialiser (nlohmann/json's to_json/from_json for the type, found by argument lookup).
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace canopy {

class JsonHelper {
public:
    // The node's value text (a string node's characters, else its JSON form) parsed as a 32-bit
    // integer, a number or a 64-bit integer; 0 when that text is not one.
    static std::int32_t IntParse(const nlohmann::json& node);
    static std::int32_t IntParse(const nlohmann::ordered_json& node);
    static float FloatParse(const nlohmann::json& node);
    static float FloatParse(const nlohmann::ordered_json& node);
    static std::int64_t LongParse(const nlohmann::json& node);
    static std::int64_t LongParse(const nlohmann::ordered_json& node);

    // True when the text is one well-formed JSON document; never throws.
    static bool IsJson(std::string_view text) noexcept;

    // Reads an object of type T from JSON text; throws nlohmann::json::exception for malformed text
    // or members of the wrong type.
    template <class T>
    static T JsonToClass(std::string_view text) {
        return nlohmann::json::parse(text).get<T>();
    }
    template <class T>
    static std::string ClassToJson(const T& value) {
        return nlohmann::json(value).dump();
    }

    // The text the number parsers read.
    static std::string ValueText(const nlohmann::json& node);
    static std::string ValueText(const nlohmann::ordered_json& node);
};

}  // namespace canopy
