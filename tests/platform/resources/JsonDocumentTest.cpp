/*
 * Parses short texts with JsonDocument::Parse and checks either the values that come back or the
 * full text of the refusal. The faults share one table and go through Refusal, which turns a
 * thrown JsonDocumentError into its message, so wording, path and position are all pinned. Limits
 * are passed with the call, which lets tiny inputs cross them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/JsonDocument.h"

namespace canopy {
namespace {

// In order: the most bytes, the deepest nesting and the largest magnitude of a number. The last is
// inclusive, as 1000 itself is accepted below.
constexpr JsonDocument::Limits kSmall{200, 4, 1000};

// The message Parse raises for `text` under kSmall, or "" when it accepts the text.
std::string Refusal(const std::string& text) {
    // No other type is caught, so a different exception fails the test instead of passing for a
    // refusal.
    try {
        (void)JsonDocument::Parse(text, "Dir/file.json", kSmall);
    } catch (const JsonDocumentError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonDocumentTest, AcceptedTextKeepsItsValuesAndOrder) {
    // The leading bytes EF BB BF are a UTF-8 byte order mark, which has to be skipped, not
    // reported as malformed.
    const auto root = JsonDocument::Parse(
        "\xEF\xBB\xBF{\"b\": [1, -2.5, \"x\", null, true], \"a\": {\"c\": 1000}}", "t", kSmall);
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.begin().key(), "b");  // document order
    EXPECT_EQ(root["b"].dump(), "[1,-2.5,\"x\",null,true]");
    EXPECT_EQ(root["a"]["c"].get<int>(), 1000);
    EXPECT_EQ(JsonDocument::Parse("[[], {}]", "t", kSmall).dump(), "[[],{}]");
    EXPECT_EQ(JsonDocument::Parse("7", "t", kSmall).get<int>(), 7);
}

TEST(JsonDocumentTest, EachFaultIsOneLineNamingTheSourceAndThePlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;  // the whole message
    };
    // Lines and columns count from 1, bytes from 0. In the too deep case the object is level 1, so
    // the fourth bracket opens level 5; five characters, a newline, two spaces and three brackets
    // precede it, hence offset 11 and column 6.
    const Case cases[] = {
        {"a key twice", R"({"rows": {"10001": 1, "10002": 2, "10001": 3}})",
         "Dir/file.json: at rows[\"10001\"]: the key \"10001\" appears twice in one object"},
        {"a key twice in an array's object", R"({"a": [{}, {"k": 1, "k": 2}]})",
         "Dir/file.json: at a[1].k: the key \"k\" appears twice in one object"},
        {"a number no double holds", R"({"power": [1, 1e400]})",
         "Dir/file.json: at power[1]: the number 1e400 is too large for any number type"},
        {"a number past the limit", R"({"x": {"y": -1e300}})",
         "Dir/file.json: at x.y: the number -1e300 is beyond +-1000"},
        {"an integer past the limit", R"([0, 0, 123456789012])",
         "Dir/file.json: at [2]: the number 123456789012 is beyond +-1000"},
        {"too deep", "{\"a\":\n  [[[[1]]]]}",
         "Dir/file.json: nested deeper than 4 levels at line 2, column 6 (byte offset 11)"},
        {"malformed", "{\n\"a\" 1}",
         "Dir/file.json: malformed JSON at line 2, column 5 (byte offset 6): "
         "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error while parsing "
         "object separator - unexpected number literal; expected ':'"},
        {"too large", "[" + std::string(300, ' ') + "]",
         "Dir/file.json: 302 bytes, more than the 200 such a file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.text), c.expected);
    }
    // Brackets inside texts are not nesting; a deep document stops at its first level too many
    // however deep it goes (no recursion runs out of stack).
    EXPECT_EQ(Refusal(R"({"a": "[[[[[[[[[[[["})"), "");
    // 4194304 bytes leave room for the 2000000 of the text, so the depth limit of 32 is what
    // refuses it.
    const JsonDocument::Limits wide{1u << 22, 32, 1e6};
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_THROW((void)JsonDocument::Parse(deep, "deep", wide), JsonDocumentError);
}

}  // namespace
}  // namespace canopy
