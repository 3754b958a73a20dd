/*
 * Checks reading numbers out of JSON nodes, telling well-formed text from broken text, and turning
 * objects into text and back. The first two run through tables and expect 0 or false for bad
 * input, while conversion to a class lets the library's exceptions through. Loadout and its two
 * conversion functions serve the last part; the library finds them by argument-dependent lookup,
 * so they must stay in Loadout's namespace.
 */
#include "util/JsonHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace canopy {
namespace {

struct Loadout {
    std::string name;
    int arrows = 0;
    std::vector<float> pulls;
    bool operator==(const Loadout&) const = default;
};

void to_json(nlohmann::json& j, const Loadout& l) {
    j = {{"name", l.name}, {"arrows", l.arrows}, {"pulls", l.pulls}};
}
// A missing key makes at() throw and a wrong type makes get_to() throw, so bad input is not
// silently filled with defaults.
void from_json(const nlohmann::json& j, Loadout& l) {
    j.at("name").get_to(l.name);
    j.at("arrows").get_to(l.arrows);
    j.at("pulls").get_to(l.pulls);
}

TEST(JsonHelperTest, NodeValuesParseFromTheirText) {
    struct Case {
        nlohmann::json node;
        std::int32_t asInt;
        float asFloat;
        std::int64_t asLong;
    };
    // Text that does not fit the type as a whole gives 0, not a rounded or cut value: 5.5 is 0 as
    // an integer, and 3000000000 exceeds 2147483647, so it is 0 in 32 bits but kept in 64.
    const Case cases[] = {
        {5, 5, 5, 5},
        {"7", 7, 7, 7},
        {" 8 ", 8, 8, 8},
        {"+9", 9, 9, 9},
        {-12, -12, -12, -12},
        {5.5, 0, 5.5f, 0},
        {"2.25", 0, 2.25f, 0},
        {"abc", 0, 0, 0},
        {true, 0, 0, 0},
        {nullptr, 0, 0, 0},
        {3000000000LL, 0, 3e9f, 3000000000LL},  // beyond 32 bits
        {nlohmann::json::array({1}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonHelper::IntParse(c.node), c.asInt) << c.node.dump();
        EXPECT_FLOAT_EQ(JsonHelper::FloatParse(c.node), c.asFloat) << c.node.dump();
        EXPECT_EQ(JsonHelper::LongParse(c.node), c.asLong) << c.node.dump();
    }
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(R"({"b": "41", "a": 2.5})");
    EXPECT_EQ(JsonHelper::IntParse(ordered["b"]), 41);
    EXPECT_FLOAT_EQ(JsonHelper::FloatParse(ordered["a"]), 2.5f);
}

TEST(JsonHelperTest, WellFormednessNeverThrows) {
    struct Case {
        std::string text;
        bool json;
    };
    // The text must be exactly one value: a bare 42 passes, while a second object after the first
    // fails. So does a string holding a byte that is not valid UTF-8.
    const Case cases[] = {
        {"{}", true},         {"[1, 2]", true},    {"42", true},     {R"({"a": [true, null]})", true},
        {R"({"a":})", false}, {"", false},         {"{} {}", false}, {"{'a': 1}", false},
        {"[1, 2", false},     {"\"\xff\"", false}, {"nul", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonHelper::IsJson(c.text), c.json) << c.text;
    }
}

TEST(JsonHelperTest, ObjectsRoundTripThroughTheSerialiser) {
    const Loadout l{"longbow", 12, {0.5f, 1.0f}};
    const std::string text = JsonHelper::ClassToJson(l);
    EXPECT_TRUE(JsonHelper::IsJson(text));
    EXPECT_EQ(nlohmann::json::parse(text).at("arrows"), 12);
    EXPECT_EQ(JsonHelper::JsonToClass<Loadout>(text), l);

    EXPECT_EQ(JsonHelper::JsonToClass<std::vector<int>>("[3, 1]"), (std::vector<int>{3, 1}));
    EXPECT_THROW(JsonHelper::JsonToClass<Loadout>("{\"name\": "), nlohmann::json::parse_error);
    EXPECT_THROW(JsonHelper::JsonToClass<Loadout>(R"({"name": 3, "arrows": 1, "pulls": []})"),
                 nlohmann::json::type_error);
}

}  // namespace
}  // namespace canopy
