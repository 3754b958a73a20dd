/*
 * Parses numbers leniently, fills description templates and turns resource bytes into UTF-8. The
 * parsers trim a view of the input and answer 0 for whatever they cannot read in full, and the
 * array readers run them on each piece between separators. ReadFromBytes looks for a byte-order
 * mark, strips it and passes the rest to one decoder; the decoders put U+FFFD in place of broken
 * input instead of failing.
 */
#include "util/StringHelper.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

namespace canopy {

namespace {

// A fixed set keeps the result independent of the locale and avoids isspace, which is undefined
// for negative char values such as UTF-8 bytes may have.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Only narrows the view, so the result still points into the caller's characters and must not
// outlive them.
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
    // At least one digit is required, which rejects an empty text, "+" or "e". The order of the
    // characters is not checked here: "1-2" passes, and FloatParse then refuses it because strtof
    // stops at the minus.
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
        // The search resumes behind the inserted text. Otherwise a value containing its own
        // placeholder, such as "11%" for "1%", would be replaced without end. `from` must not be
        // empty, since an empty text is found at every position.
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
    // Through unsigned char, UTF-8 bytes from 128 up stay positive even where char is signed, so
    // the comparison below sorts them out.
    const auto first = static_cast<unsigned char>(text->front());
    return first < 128 ? first : '?';
}

bool StringHelper::isNum(std::string_view text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

int StringHelper::IntParse(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a minus but no plus, so a leading plus is removed here. The second sign
    // is checked because "+-5" would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error covers empty text, no digits and overflow, so "2147483648" gives 0. The end test
    // rejects trailing characters, as in "12a".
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
    // ERANGE is reported for underflow too, so only an infinite value is refused: "1e50" gives 0,
    // while a result too small for normal precision is kept as strtof returns it.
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
        // When no separator is left, `at` is npos and substr takes the whole remainder. "1,,3"
        // yields 1, 0, 3; an empty text yields a single 0, and so does the empty piece after a
        // final separator.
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
        // Each piece is judged on its own, so "0.5,x,2" yields 0.5, 0, 2 and the positions stay
        // aligned with the text.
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
        // Placeholders count from 1 while i counts from 0. Inserted text is open to later
        // parameters: "1%" with the values "2%" and "7" first becomes "2%" and then "7".
        ReplaceAll(text, std::to_string(i + 1) + "%", value);
    }
    return text;
}

// Text resources: byte-order marks and the replacement of broken sequences.

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Spreads the code point over one to four bytes, six bits in each byte after the lead: U+20AC
// becomes E2 82 AC. It does no checking, so callers must replace surrogates and values above
// U+10FFFF beforehand.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// UTF-8 with each maximal ill-formed subpart replaced by one U+FFFD (the Unicode recommendation, as
// common decoders do). Runs of ASCII and well-formed sequences are copied as they stand.
std::string DecodeUtf8(std::span<const std::uint8_t> b) {
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    const std::size_t n = b.size();
    while (i < n) {
        const std::uint8_t lead = b[i];
        if (lead < 0x80) {
            std::size_t j = i + 1;
            while (j < n && b[j] < 0x80) {
                ++j;
            }
            out.append(reinterpret_cast<const char*>(b.data() + i), j - i);
            i = j;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        // Leads C0 and C1 could only start overlong forms, F5 and above would pass U+10FFFF, and
        // 80..BF are continuation bytes without a lead. They all reach the last branch and cost
        // one replacement per byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;  // no overlong forms
            } else if (lead == 0xED) {
                high = 0x9F;  // no surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                // A smaller second byte would encode a value below U+10000, which belongs in a
                // shorter form.
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;  // nothing past U+10FFFF
            }
        } else {
            AppendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        // The second byte has the narrowed range; the later ones any continuation value.
        std::size_t k = 1;
        bool ok = true;
        for (; k < length; ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            const std::uint8_t c = b[i + k];
            const bool fits = k == 1 ? (c >= low && c <= high) : IsContinuation(c);
            if (!fits) {
                ok = false;
                break;
            }
        }
        if (!ok) {
            AppendUtf8(out, kReplacement);
            // k is at least 1, so the loop always advances. For E2 82 41 the check fails at k = 2:
            // one U+FFFD is written and 41 is then read as "A".
            i += k;  // the well-formed prefix is one subpart; the offending byte starts afresh
            continue;
        }
        out.append(reinterpret_cast<const char*>(b.data() + i), length);
        i += length;
    }
    return out;
}

std::string DecodeUtf16(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    // Reads two bytes without a bounds check, so callers first make sure that at + 1 is inside the
    // data.
    auto unit = [&](std::size_t at) -> char32_t {
        return bigEndian ? static_cast<char32_t>((b[at] << 8) | b[at + 1])
                         : static_cast<char32_t>(b[at] | (b[at + 1] << 8));
    };
    std::size_t i = 0;
    while (i + 1 < b.size()) {
        const char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < b.size()) {
                const char32_t next = unit(i);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    // Each surrogate carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) +
                    // 0x200 = U+1F600.
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            // Only the high surrogate has been consumed, so the unit after it is decoded by itself
            // in the next round.
            AppendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < b.size()) {
        AppendUtf8(out, kReplacement);  // half a code unit at the end
    }
    return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    for (; i + 3 < b.size(); i += 4) {
        // The bytes are widened to char32_t before shifting, because a byte promoted to int could
        // run into the sign bit when shifted by 24.
        const char32_t c =
            bigEndian
                ? (char32_t{b[i]} << 24) | (char32_t{b[i + 1]} << 16) | (char32_t{b[i + 2]} << 8) | b[i + 3]
                : (char32_t{b[i + 3]} << 24) | (char32_t{b[i + 2]} << 16) | (char32_t{b[i + 1]} << 8) | b[i];
        const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        AppendUtf8(out, valid ? c : kReplacement);
    }
    // One to three leftover bytes give a single replacement.
    if (i < b.size()) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

bool StartsWith(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> mark) {
    // The length is checked first, so the loop never reads past a short input.
    if (b.size() < mark.size()) {
        return false;
    }
    std::size_t k = 0;
    for (std::uint8_t m : mark) {
        if (b[k++] != m) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string StringHelper::ReadFromBytes(std::span<const std::uint8_t> bytes) {
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it is tested first.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) {
        return DecodeUtf32(bytes.subspan(4), false);
    }
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) {
        return DecodeUtf32(bytes.subspan(4), true);
    }
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        return DecodeUtf8(bytes.subspan(3));
    }
    if (StartsWith(bytes, {0xFF, 0xFE})) {
        return DecodeUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, {0xFE, 0xFF})) {
        return DecodeUtf16(bytes.subspan(2), true);
    }
    // Without a mark nothing is skipped, and an empty input gives an empty text.
    return DecodeUtf8(bytes);
}

}  // namespace canopy
