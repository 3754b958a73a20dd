#include "util/StringHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace canopy {
namespace {

TEST(StringHelperTest, AsciiCodesBothWays) {
    struct Code {
        int code;
        std::string text;
    };
    // Codes up to 127 give their character. Above that, or below zero, the result is a question
    // mark, so the way back is not unique.
    const Code codes[] = {{65, "A"}, {48, "0"}, {127, "\x7f"}, {128, "?"}, {300, "?"}, {-1, "?"}};
    for (const Code& c : codes) {
        EXPECT_EQ(StringHelper::AscToString(c.code), c.text) << c.code;
    }
    struct Asc {
        std::optional<std::string_view> text;
        int code;
    };
    // Only the first character counts, so "za" gives 122. A first character outside ASCII gives
    // 63, the code of the question mark, just as a real one does; empty and absent text both give
    // -1.
    const Asc ascs[] = {{"A", 65}, {"za", 122}, {"", -1}, {std::nullopt, -1}, {"\xc3\xa9t\xc3\xa9", 63},
                        {"?x", 63}};
    for (const Asc& a : ascs) {
        EXPECT_EQ(StringHelper::getAsc(a.text), a.code) << (a.text ? std::string(*a.text) : "(none)");
    }
}

TEST(StringHelperTest, ParsingIsLenientAboutBlanksAndStrictAboutContent) {
    struct Case {
        std::string text;
        bool isNum;
        int asInt;
        float asFloat;
    };
    // isNum accepts a single digit only, so "12" is false there though it parses. Blanks around a
    // number are ignored, but the rest must be a number as a whole: "12a" gives 0, not 12.
    // "99999999999" is too large for an int and gives 0, while the float keeps it.
    const Case cases[] = {
        {"7", true, 7, 7},
        {"12", false, 12, 12},
        {" -7 ", false, -7, -7},
        {"+3", false, 3, 3},
        {"x", false, 0, 0},
        {"", false, 0, 0},
        {"1.5", false, 0, 1.5f},
        {"-0.25", false, 0, -0.25f},
        {"1e3", false, 0, 1000},
        {"12a", false, 0, 0},
        {"99999999999", false, 0, 99999999999.0f},
        {"nan", false, 0, 0},
        {"inf", false, 0, 0},
        {"0x10", false, 0, 0},
        {"+-1", false, 0, 0},
        {"a", false, 0, 0},
        {"1 2", false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::isNum(c.text), c.isNum) << '"' << c.text << '"';
        EXPECT_EQ(StringHelper::IntParse(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(StringHelper::FloatParse(c.text), c.asFloat) << '"' << c.text << '"';
    }
}

TEST(StringHelperTest, SplittingKeepsEmptyPieces) {
    // An empty or unreadable piece becomes 0 and keeps its position, so later values do not shift.
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("1,,x,4", ','), (std::vector<int>{1, 0, 0, 4}));
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("1,2,", ','), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("5", ','), (std::vector<int>{5}));
    // Empty text still holds one empty piece, hence one 0; absent text gives an empty list.
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("", ','), (std::vector<int>{0}));
    EXPECT_TRUE(StringHelper::ReadIntArrayFromString(std::nullopt, ',').empty());
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("3|-4", '|'), (std::vector<int>{3, -4}));
    EXPECT_EQ(StringHelper::ReadFloatArrayFromString("0.5;;2;z", ';'), (std::vector<float>{0.5f, 0, 2, 0}));
    EXPECT_TRUE(StringHelper::ReadFloatArrayFromString(std::nullopt, ';').empty());
}

TEST(StringHelperTest, DescriptionPlaceholders) {
    struct Case {
        const char* what;
        std::string templ;
        std::vector<std::optional<std::string>> parameters;
        std::string expected;
    };
    // Parameter 1 runs first and matches the last two characters of "11%", leaving "1X". Parameter
    // 11 then finds no placeholder of its own, so "Y" never appears; the zeros between them change
    // nothing.
    const std::vector<std::optional<std::string>> eleven{"X", "0", "0", "0", "0", "0",
                                                         "0", "0", "0", "0", "Y"};
    const Case cases[] = {
        {"a 0 keeps its placeholder",
         "Attack +1%, 1% again, lasts 2%s",
         {"50", "0"},
         "Attack +50, 50 again, lasts 2%s"},
        {"the tail of a longer placeholder goes first", "11% and 1%", eleven, "1X and X"},
        {"a missing parameter empties its placeholder", "a1%b2%c", {std::nullopt, "B"}, "abBc"},
        {"later parameters see earlier replacements", "1%", {"2%", "Z"}, "Z"},
        {"placeholders without parameters stay", "3% left", {"q"}, "3% left"},
        {"no parameters", "1%", {}, "1%"},
        {"adjacent placeholders", "1%1%2%", {"ab", "c"}, "ababc"},
    };
    // Parameters are applied in order, counting from 1, each on the result of the one before. "1%"
    // with "2%" and "Z" becomes "2%" and then "Z".
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::GenerateCompleteDescription(c.templ, c.parameters), c.expected) << c.what;
    }
    EXPECT_FALSE(StringHelper::GenerateCompleteDescription(std::nullopt, {"1"}).has_value());
}

struct BytesCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string text;  // UTF-8
};

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(StringHelperTest, ReadFromBytesByteOrderMarksSelectTheEncodingAndAreDropped) {
    // The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer one has
    // to be recognised first. The surrogate pair D83D DE00 stands for 0x10000 + 0x3D * 0x400 +
    // 0x200 = U+1F600, the same character the UTF-32 row holds as one unit.
    const std::vector<BytesCase> cases = {
        {"no bytes", {}, ""},
        {"plain UTF-8", {'h', 0xC3, 0xA9, '!'}, "h\xC3\xA9!"},
        {"UTF-8 mark", {0xEF, 0xBB, 0xBF, '{', '}'}, "{}"},
        {"UTF-8 mark only", {0xEF, 0xBB, 0xBF}, ""},
        {"UTF-16 LE", {0xFF, 0xFE, 'A', 0, 0xE9, 0, 0x2D, 0x4E}, "A\xC3\xA9\xE4\xB8\xAD"},
        {"UTF-16 BE", {0xFE, 0xFF, 0, 'A', 0x4E, 0x2D}, "A\xE4\xB8\xAD"},
        {"UTF-16 LE surrogate pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"UTF-16 BE surrogate pair, then more",
         {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00, 0, 'x'},
         "\xF0\x9F\x98\x80x"},
        {"UTF-32 LE", {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00}, "A\xF0\x9F\x98\x80"},
        {"UTF-32 BE", {0, 0, 0xFE, 0xFF, 0, 0, 0, 'Z', 0, 0, 0x4E, 0x2D}, "Z\xE4\xB8\xAD"},
        // A mark further in is ordinary text (U+FEFF kept).
        {"mark not at the start", {'a', 0xEF, 0xBB, 0xBF}, "a\xEF\xBB\xBF"},
    };
    for (const BytesCase& c : cases) {
        EXPECT_EQ(StringHelper::ReadFromBytes(c.bytes), c.text) << c.what;
    }
}

TEST(StringHelperTest, ReadFromBytesInvalidBytesBecomeTheReplacementCharacter) {
    // The number of replacements matters. A valid start that is cut off, E4 B8, gives one for both
    // bytes, but ED A0 80 gives three, because A0 may not follow ED and each byte then fails
    // alone. In UTF-16 and UTF-32 a bad or incomplete unit gives one, and the valid text around it
    // survives.
    const std::vector<BytesCase> cases = {
        {"lone continuation byte", {'a', 0x80, 'b'}, "a" + kFFFD + "b"},
        {"overlong slash", {0xC0, 0xAF}, kFFFD + kFFFD},
        {"cut-off sequence before ASCII", {0xE4, 0xB8, 'x'}, kFFFD + "x"},
        {"cut-off sequence at the end", {'x', 0xF0, 0x9F, 0x98}, "x" + kFFFD},
        {"encoded surrogate", {0xED, 0xA0, 0x80}, kFFFD + kFFFD + kFFFD},
        {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, kFFFD + kFFFD + kFFFD + kFFFD},
        {"byte never used", {0xFF, 'k'}, kFFFD + "k"},
        {"UTF-16 lone high surrogate", {0xFF, 0xFE, 0x3D, 0xD8, 'A', 0}, kFFFD + "A"},
        {"UTF-16 lone low surrogate", {0xFE, 0xFF, 0xDE, 0x00, 0, 'B'}, kFFFD + "B"},
        {"UTF-16 odd last byte", {0xFF, 0xFE, 'A', 0, 'B'}, "A" + kFFFD},
        {"UTF-32 past U+10FFFF", {0xFF, 0xFE, 0, 0, 0, 0, 0x11, 0}, kFFFD},
        {"UTF-32 surrogate value", {0, 0, 0xFE, 0xFF, 0, 0, 0xD8, 0x00}, kFFFD},
        {"UTF-32 short last unit", {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0, 'B', 0}, "A" + kFFFD},
    };
    for (const BytesCase& c : cases) {
        EXPECT_EQ(StringHelper::ReadFromBytes(c.bytes), c.text) << c.what;
    }
}

}  // namespace
}  // namespace canopy
