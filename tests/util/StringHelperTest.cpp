#include "util/StringHelper.h"

#include <gtest/gtest.h>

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
    const Code codes[] = {{65, "A"}, {48, "0"}, {127, "\x7f"}, {128, "?"}, {300, "?"}, {-1, "?"}};
    for (const Code& c : codes) {
        EXPECT_EQ(StringHelper::AscToString(c.code), c.text) << c.code;
    }
    struct Asc {
        std::optional<std::string_view> text;
        int code;
    };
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
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("1,,x,4", ','), (std::vector<int>{1, 0, 0, 4}));
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("1,2,", ','), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("5", ','), (std::vector<int>{5}));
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
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::GenerateCompleteDescription(c.templ, c.parameters), c.expected) << c.what;
    }
    EXPECT_FALSE(StringHelper::GenerateCompleteDescription(std::nullopt, {"1"}).has_value());
}

}  // namespace
}  // namespace canopy
