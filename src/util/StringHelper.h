#pragma once
// Text utilities: ASCII codes, lenient number parsing, splitting into number arrays and filling the
// numbered placeholders "1%", "2%", ... of description templates, and decoding the bytes of a text
// resource. Texts are UTF-8.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class StringHelper {
public:
    // The one-character text of an ASCII code; codes outside 0..127 give "?".
    static std::string AscToString(int code);
    // The ASCII code of the first character, 63 ("?") when it is not ASCII; -1 for no or empty text.
    static int getAsc(std::optional<std::string_view> text);
    // True for exactly one character "0" ... "9".
    static bool isNum(std::string_view text);
    // The decimal integer or number the text holds (surrounding blanks and a sign allowed), or 0 when
    // it holds none or the value does not fit.
    static int IntParse(std::string_view text);
    static float FloatParse(std::string_view text);
    // Split at every separator, empty pieces kept (and read as 0); no text gives an empty array.
    static std::vector<int> ReadIntArrayFromString(std::optional<std::string_view> text, char separator);
    static std::vector<float> ReadFloatArrayFromString(std::optional<std::string_view> text, char separator);
    // The template with "1%" replaced by the first parameter's text, "2%" by the second's, and so on,
    // in parameter order. A parameter whose text is "0" leaves its placeholder in place; a missing
    // parameter counts as the empty text. Because the replacements run in order, "11%" is changed by
    // the first parameter before the eleventh is looked at. No template gives nothing.
    static std::optional<std::string> GenerateCompleteDescription(
        std::optional<std::string_view> str, const std::vector<std::optional<std::string>>& parameter);
    // The text of `bytes`: UTF-8 unless a byte-order mark at the very start selects UTF-8, UTF-16
    // little or big endian, or UTF-32 little or big endian. The mark is not part of the text. A byte
    // sequence that is not valid in the chosen encoding (a broken UTF-8 sequence, an unpaired
    // surrogate, a value past U+10FFFF, a cut-off last unit) becomes U+FFFD. No bytes, no text.
    static std::string ReadFromBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace canopy
