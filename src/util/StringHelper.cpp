#include "util/StringHelper.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace canopy {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Plain decimal notation only: digits with an optional sign, point and exponent. That keeps out the
// "inf", "nan" and hexadecimal forms strtof would otherwise accept.
bool LooksDecimal(std::string_view text) {
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return digit;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        at = text.find(from, at + to.size());
    }
}

}  // namespace

std::string StringHelper::AscToString(int code) {
    if (code < 0 || code > 127) {
        return "?";
    }
    return std::string(1, static_cast<char>(code));
}

int StringHelper::getAsc(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return -1;
    }
    const auto first = static_cast<unsigned char>(text->front());
    return first < 128 ? first : '?';
}

bool StringHelper::isNum(std::string_view text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

int StringHelper::IntParse(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

float StringHelper::FloatParse(std::string_view text) {
    text = Trim(text);
    if (!LooksDecimal(text)) {
        return 0;
    }
    const std::string copy(text);  // strtof needs a terminated text
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(value))) {
        return 0;
    }
    return value;
}

std::vector<int> StringHelper::ReadIntArrayFromString(std::optional<std::string_view> text, char separator) {
    std::vector<int> values;
    if (!text) {
        return values;
    }
    std::string_view rest = *text;
    while (true) {
        const std::size_t at = rest.find(separator);
        values.push_back(IntParse(rest.substr(0, at)));
        if (at == std::string_view::npos) {
            return values;
        }
        rest.remove_prefix(at + 1);
    }
}

std::vector<float> StringHelper::ReadFloatArrayFromString(std::optional<std::string_view> text,
                                                          char separator) {
    std::vector<float> values;
    if (!text) {
        return values;
    }
    std::string_view rest = *text;
    while (true) {
        const std::size_t at = rest.find(separator);
        values.push_back(FloatParse(rest.substr(0, at)));
        if (at == std::string_view::npos) {
            return values;
        }
        rest.remove_prefix(at + 1);
    }
}

std::optional<std::string> StringHelper::GenerateCompleteDescription(
    std::optional<std::string_view> str, const std::vector<std::optional<std::string>>& parameter) {
    if (!str) {
        return std::nullopt;
    }
    std::string text(*str);
    for (std::size_t i = 0; i < parameter.size(); ++i) {
        const std::string value = parameter[i].value_or(std::string());
        if (value == "0") {
            continue;
        }
        ReplaceAll(text, std::to_string(i + 1) + "%", value);
    }
    return text;
}

}  // namespace canopy
