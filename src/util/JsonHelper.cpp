/*
 * Turns a JSON node into text and parses that text as a number, so 42 and "42" give the same
 * result. Both node types share the TextOf template; the int and float parsers pass its text to
 * StringHelper, while 64-bit values go through ParseLong here.
 */
#include "util/JsonHelper.h"

#include <charconv>

#include "util/StringHelper.h"

namespace canopy {

namespace {

template <class Json>
std::string TextOf(const Json& node) {
    if (node.is_string()) {
        return node.template get<std::string>();
    }
    // Non-string nodes are serialised, so true becomes the text "true", which ParseLong turns into
    // 0.
    return node.dump();
}

std::int64_t ParseLong(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    // from_chars accepts no leading plus, so it is dropped here. "+-5" keeps its plus and is
    // therefore rejected.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the whole text to be consumed makes "12a" give 0 rather than 12; an out-of-range
    // number also gives 0.
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

}  // namespace

std::string JsonHelper::ValueText(const nlohmann::json& node) {
    return TextOf(node);
}
std::string JsonHelper::ValueText(const nlohmann::ordered_json& node) {
    return TextOf(node);
}

std::int32_t JsonHelper::IntParse(const nlohmann::json& node) {
    return StringHelper::IntParse(TextOf(node));
}
std::int32_t JsonHelper::IntParse(const nlohmann::ordered_json& node) {
    return StringHelper::IntParse(TextOf(node));
}
float JsonHelper::FloatParse(const nlohmann::json& node) {
    return StringHelper::FloatParse(TextOf(node));
}
float JsonHelper::FloatParse(const nlohmann::ordered_json& node) {
    return StringHelper::FloatParse(TextOf(node));
}
std::int64_t JsonHelper::LongParse(const nlohmann::json& node) {
    return ParseLong(TextOf(node));
}
std::int64_t JsonHelper::LongParse(const nlohmann::ordered_json& node) {
    return ParseLong(TextOf(node));
}

bool JsonHelper::IsJson(std::string_view text) noexcept {
    try {
        return nlohmann::json::accept(text);
    } catch (...) {
        // accept reports malformed text by returning false; this catches anything thrown, such as
        // a failed allocation, which would otherwise end the program through noexcept.
        return false;
    }
}

}  // namespace canopy
