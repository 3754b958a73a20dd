/*
 * Turns the JSON values of one table row into ints, floats, texts and arrays, refusing a value
 * that does not fit instead of rounding or wrapping it. Load fills the row, and until then the
 * getters find no members. A getter looks its key up through Member, or through Elements for
 * arrays, and hands what it finds to ToInt, ToFloat or ToText. An absent key is settled before
 * conversion, so the defaults never hide a malformed value.
 */
#include "config/DataOneLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace canopy {

namespace {

// Returns a view into the caller's text, not a copy, so the text must outlive the result. Text of
// nothing but blanks comes back empty, which the number conversions then refuse.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A value's JSON text for a message, cut short: a table value can be arbitrarily large.
std::string Excerpt(const nlohmann::ordered_json& value) {
    constexpr std::size_t kLongest = 60;
    std::string text = value.dump();
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

// Never returns, which lets ToInt and ToFloat end in a call to it without a return value. With
// `what` as "power" of row 10001, kind "a number" and the text abc, the message reads: "power" of
// row 10001 is not a number: "abc".
[[noreturn]] void NotA(std::string_view kind, const nlohmann::ordered_json& value, std::string_view what) {
    throw std::runtime_error(std::string(what) + " is not " + std::string(kind) + ": " + Excerpt(value));
}

}  // namespace

// Tries the value as a JSON integer, then as a JSON float, then as text. Booleans, null, arrays
// and objects match none of these and reach the last NotA, so a member that is present but null
// raises an error, while an absent one gives 0 in GetInt.
int DataOneLine::ToInt(const nlohmann::ordered_json& value, std::string_view what) {
    if (value.is_number_integer()) {
        // Unsigned and signed values are read apart because a large unsigned one would turn
        // negative as int64. The range is checked before the cast: 4294967296 would otherwise
        // become 0.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return static_cast<int>(v);
            }
        } else {
            const auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return static_cast<int>(v);
            }
        }
        NotA("a 32-bit integer", value, what);
    }
    if (value.is_number_float()) {
        // 3.0 is read as 3; a fraction is not an integer.
        const double v = value.get<double>();
        // NaN fails the first comparison and infinity the range test, so the cast below sees just
        // values an int can hold. 2.5 is refused because trunc gives 2.
        if (std::trunc(v) == v && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
        NotA("an integer", value, what);
    }
    if (value.is_string()) {
        std::string_view text = Trim(value.get_ref<const std::string&>());
        // std::from_chars takes a minus sign but no plus sign, so the plus is removed here to let
        // "+5" read as 5.
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
        }
        int parsed = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must have been used: "12abc" parses as 12 but stops at the a, and is
        // refused. A number too large for int leaves an error in ec.
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
            return parsed;
        }
    }
    NotA("an integer", value, what);
}

// Accepts any JSON number within single-precision range, integers included, and otherwise a text
// holding a number. The nearest float is returned, so digits beyond its precision are lost without
// an error.
float DataOneLine::ToFloat(const nlohmann::ordered_json& value, std::string_view what) {
    if (value.is_number()) {
        // 1e39 is a fine JSON number but no single-precision one: it would become infinity.
        const double v = value.get<double>();
        if (std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
            return static_cast<float>(v);
        }
        NotA("a finite single-precision number", value, what);
    }
    if (value.is_string()) {
        // strtof needs a terminating zero, which a string_view does not promise, so the trimmed
        // text is copied.
        const std::string text(Trim(value.get_ref<const std::string&>()));
        if (!text.empty()) {
            char* end = nullptr;
            // strtof reports a range error through errno but does not clear it on success, so an
            // older error would make a good number look bad.
            errno = 0;
            const float parsed = std::strtof(text.c_str(), &end);
            // Rejects trailing characters ("1.5x"), out-of-range numbers ("1e39") and the words
            // "inf" and "nan", which strtof itself accepts.
            if (end == text.c_str() + text.size() && errno == 0 && std::isfinite(parsed)) {
                return parsed;
            }
        }
    }
    NotA("a number", value, what);
}

// Does not refuse a kind of value: null becomes "", and arrays and objects become their JSON text.
// That is why GetString needs no name for error messages.
std::string DataOneLine::ToText(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return "";
    }
    return value.dump();
}

void DataOneLine::Load(nlohmann::ordered_json json) {
    if (!json.is_object()) {
        throw std::runtime_error("a row is not a JSON object: " + Excerpt(json));
    }
    // The iterator points into `json`, so the id has to be read before the object is moved away
    // below. This order also leaves the old id and mJson in place when ToInt throws.
    const auto key = json.find("MAIN_KEY");
    if (key == json.end()) {
        throw std::runtime_error("a row has no \"MAIN_KEY\"");
    }
    id = ToInt(*key, "\"MAIN_KEY\"");
    mJson = std::move(json);
}

// The pointer leads into mJson and holds until the row is loaded again or destroyed. The object
// test covers a row never loaded, whose mJson is null.
const nlohmann::ordered_json* DataOneLine::Member(std::string_view Key) const {
    if (!mJson.is_object()) {
        return nullptr;
    }
    const auto it = mJson.find(Key);
    return it == mJson.end() ? nullptr : &*it;
}

// Folds absent, single-valued and empty members into nullptr, so the array getters have one case
// to test and a returned array has at least one element.
const nlohmann::ordered_json* DataOneLine::Elements(std::string_view Key) const {
    const nlohmann::ordered_json* member = Member(Key);
    if (member == nullptr || !member->is_structured() || member->empty()) {
        return nullptr;
    }
    return member;
}

int DataOneLine::GetInt(std::string_view Key) const {
    const nlohmann::ordered_json* member = Member(Key);
    return member == nullptr ? 0
                             : ToInt(*member, "\"" + std::string(Key) + "\" of row " + std::to_string(id));
}

float DataOneLine::GetFloat(std::string_view Key) const {
    const nlohmann::ordered_json* member = Member(Key);
    return member == nullptr ? 0.0f
                             : ToFloat(*member, "\"" + std::string(Key) + "\" of row " + std::to_string(id));
}

std::string DataOneLine::GetString(std::string_view Key) const {
    const nlohmann::ordered_json* member = Member(Key);
    return member == nullptr ? std::string() : ToText(*member);
}

// One element that cannot be converted raises an error for the whole array; no partial result is
// returned. The error names the key and row but not the element's position.
std::optional<std::vector<int>> DataOneLine::GetIntArray(std::string_view Key) const {
    const nlohmann::ordered_json* member = Elements(Key);
    if (member == nullptr) {
        return std::nullopt;
    }
    const std::string what = "an element of \"" + std::string(Key) + "\" of row " + std::to_string(id);
    std::vector<int> values;
    values.reserve(member->size());
    for (const auto& element : *member) {
        values.push_back(ToInt(element, what));
    }
    return values;
}

std::optional<std::vector<float>> DataOneLine::GetFloatArray(std::string_view Key) const {
    const nlohmann::ordered_json* member = Elements(Key);
    if (member == nullptr) {
        return std::nullopt;
    }
    const std::string what = "an element of \"" + std::string(Key) + "\" of row " + std::to_string(id);
    std::vector<float> values;
    values.reserve(member->size());
    for (const auto& element : *member) {
        values.push_back(ToFloat(element, what));
    }
    return values;
}

// Since ToText takes any value, mixed elements are fine here: ["a", 2, null] gives "a", "2" and
// "".
std::optional<std::vector<std::string>> DataOneLine::GetStringArray(std::string_view Key) const {
    const nlohmann::ordered_json* member = Elements(Key);
    if (member == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> values;
    values.reserve(member->size());
    for (const auto& element : *member) {
        values.push_back(ToText(element));
    }
    return values;
}

}  // namespace canopy
