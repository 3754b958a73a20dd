/*
 * Feeds byte sequences to the decoder and compares the UTF-8 text that comes out. The first table
 * covers byte order marks and the encodings they select, the second covers malformed input, which
 * must be replaced and not rejected. Both are plain lists of cases run through the same single
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TextEncodingHelper.h"

namespace canopy {
namespace {

// One input with its expected output; the description is printed when the comparison fails.
struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string text;  // UTF-8
};

// U+FFFD in UTF-8. Joining it with + also keeps a following letter such as "b" from being read as
// part of the hex escape.
const std::string kFFFD = "\xEF\xBF\xBD";

TEST(ReadFromBytesTest, ByteOrderMarksSelectTheEncodingAndAreDropped) {
    // The UTF-32 LE mark begins with the two bytes of the UTF-16 LE mark, so the longer one must
    // be tried first. In the surrogate pair case the units D83D and DE00 combine to 0x10000 +
    // 0xF400 + 0x200 = U+1F600.
    const std::vector<Case> cases = {
        {"no bytes", {}, ""},
        {"plain UTF-8", {'h', 0xC3, 0xA9, '!'}, "h\xC3\xA9!"},
        {"UTF-8 mark", {0xEF, 0xBB, 0xBF, '{', '}'}, "{}"},
        {"UTF-8 mark only", {0xEF, 0xBB, 0xBF}, ""},
        {"UTF-16 LE", {0xFF, 0xFE, 'A', 0, 0xE9, 0, 0x2D, 0x4E}, "A\xC3\xA9\xE4\xB8\xAD"},
        {"UTF-16 BE", {0xFE, 0xFF, 0, 'A', 0x4E, 0x2D}, "A\xE4\xB8\xAD"},
        {"UTF-16 LE surrogate pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"UTF-32 LE", {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00}, "A\xF0\x9F\x98\x80"},
        {"UTF-32 BE", {0, 0, 0xFE, 0xFF, 0, 0, 0, 'Z', 0, 0, 0x4E, 0x2D}, "Z\xE4\xB8\xAD"},
        // A mark further in is ordinary text (U+FEFF kept).
        {"mark not at the start", {'a', 0xEF, 0xBB, 0xBF}, "a\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextEncodingHelper::ReadFromBytes(c.bytes), c.text) << c.what;
    }
}

TEST(ReadFromBytesTest, InvalidBytesBecomeTheReplacementCharacter) {
    // The number of replacements is fixed too. A sequence that starts well and is cut off gives
    // one for the whole piece, as E4 B8 before "x" does. In ED A0 80 the second byte is already
    // not allowed after the first, so each of the three bytes gets its own.
    const std::vector<Case> cases = {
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
    for (const Case& c : cases) {
        EXPECT_EQ(TextEncodingHelper::ReadFromBytes(c.bytes), c.text) << c.what;
    }
}

}  // namespace
}  // namespace canopy
