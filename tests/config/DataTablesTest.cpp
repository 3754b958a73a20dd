/*
 * Checks how JSON tables become rows keyed by integer id, how a row's getters convert its members,
 * and which rows a manager picks for a level or a target type. Tests that need no files hand bytes
 * straight to LoadFromBytes; the DataGroupFileTest cases go through Load and a private asset root.
 * Both ways end in GetData, which gives null for an unknown id. A group counts as loaded even
 * after a failed attempt, and tests of both paths hold it to that.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ConfigFixture.h"
#include "config/DataManager.h"
#include "platform/core/Random.h"

namespace canopy {
namespace {

using testing::Bytes;

// The error message `f` raised as DataLoadError, or "" when it raised nothing.
template <class F>
std::string LoadError(F f) {
    // Only DataLoadError is turned into text. An exception of another type leaves this helper and
    // fails the test, so the callers check the kind of error as well as its message.
    try {
        f();
    } catch (const DataLoadError& e) {
        return e.what();
    }
    return "";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DataGroupTest, RowsAreKeyedByMainKeyAndTopLevelNamesDoNotMatter) {
    DataGroup group;
    // The member named "7" holds id 8 while id 7 sits under "zzz", so a lookup by member name
    // would give v = 2 for id 7 instead of 1.
    group.LoadFromBytes(
        Bytes(R"({"zzz": {"MAIN_KEY": 7, "v": 1}, "7": {"MAIN_KEY": "8", "v": 2}, "": {"MAIN_KEY": 9}})"),
        "t.json.txt");
    EXPECT_TRUE(group.isLoad);
    EXPECT_EQ(group.GetDataCount(), 3);
    ASSERT_NE(group.GetData(7), nullptr);
    EXPECT_EQ(group.GetData(7)->GetInt("v"), 1);
    ASSERT_NE(group.GetData(8), nullptr);  // a text of digits is an id too
    EXPECT_EQ(group.GetData(8)->GetInt("v"), 2);
    EXPECT_EQ(group.GetData(6), nullptr);

    DataGroup array;  // a top-level array works the same
    // The first three bytes are a UTF-8 byte order mark, which the load has to skip before the
    // bracket.
    array.LoadFromBytes(Bytes("\xEF\xBB\xBF[{\"MAIN_KEY\": 1}, {\"MAIN_KEY\": 2}]"), "a.json.txt");
    EXPECT_EQ(array.GetDataCount(), 2);
}

TEST(DataGroupTest, FaultsStopTheLoadNameTheFileAndKeepEarlierRows) {
    // rowsKept is the row count left after the error. Rows go in one by one until the faulty one:
    // ids 1, 2, 1, 4 keep two rows and never reach 4. A fault in the text itself (bad syntax, a
    // repeated key, a number too large) keeps none, even when an earlier row was good.
    struct Case {
        const char* what;
        const char* json;
        int rowsKept;
        std::vector<std::string> inMessage;
    };
    const std::vector<Case> cases = {
        {"duplicate id",
         R"({"a": {"MAIN_KEY": 1}, "b": {"MAIN_KEY": 2}, "c": {"MAIN_KEY": 1}, "d": {"MAIN_KEY": 4}})",
         2,
         {"duplicate", "1"}},
        {"no MAIN_KEY", R"([{"MAIN_KEY": 1}, {"id": 2}, {"MAIN_KEY": 3}])", 1, {"MAIN_KEY"}},
        {"id not a number", R"([{"MAIN_KEY": 1}, {"MAIN_KEY": "ten"}])", 1, {"MAIN_KEY", "ten"}},
        {"row not an object", R"([{"MAIN_KEY": 1}, 5])", 1, {"row 1"}},
        {"malformed JSON",
         "{\n  \"a\": {\"MAIN_KEY\": 1},\n  \"b\": {\"MAIN_KEY\" 2}\n}",
         0,
         {"malformed JSON", "line 3, column 20"}},
        {"cut-off JSON", "[{\"MAIN_KEY\": 1}", 0, {"malformed JSON", "line 1"}},
        {"scalar top level", "42", 0, {"top level"}},
        // The parser itself would keep the later of two members of one name without a word, and
        // a number past a double's range would escape as its own kind of error.
        {"one table key twice",
         R"({"10001": {"MAIN_KEY": 10001, "power": 7}, "10001": {"MAIN_KEY": 10001, "power": 1}})",
         0,
         {"[\"10001\"]", "the key \"10001\" appears twice"}},
        {"one row key twice", R"([{"MAIN_KEY": 1, "power": 7, "power": 1}])", 0, {"[0].power", "twice"}},
        {"number too large",
         R"([{"MAIN_KEY": 1}, {"MAIN_KEY": 2, "power": 1e400}])",
         0,
         {"[1].power", "1e400", "too large"}},
    };
    for (const Case& c : cases) {
        // A new group for each case, or rows kept from one case would add to the count of the
        // next.
        DataGroup group;
        const std::string message =
            LoadError([&] { group.LoadFromBytes(Bytes(c.json), "GameConfigData/T.json.txt"); });
        EXPECT_TRUE(Contains(message, "GameConfigData/T.json.txt")) << c.what << ": " << message;
        for (const std::string& part : c.inMessage) {
            EXPECT_TRUE(Contains(message, part)) << c.what << ": " << message;
        }
        EXPECT_EQ(group.GetDataCount(), c.rowsKept) << c.what;
        // The flag is set on failure too, and it is what keeps a later Load from trying the table
        // again.
        EXPECT_TRUE(group.isLoad) << c.what;
    }
}

TEST(DataOneLineTest, GettersReadTypedValuesAndAbsentKeysGiveDefaults) {
    DataGroup group;
    // The odd members test conversion: "ntext" has spaces around its digits, and "whole" is
    // written as 3.0 yet reads as an int because nothing is lost.
    group.LoadFromBytes(
        Bytes(R"([{"MAIN_KEY": 1, "n": 12, "f": 2.5, "s": "hat", "ntext": " 42 ", "ftext": "0.25",
        "whole": 3.0, "neg": -7, "arr": [1, "2", 3], "farr": [0.5, "1.5"], "sarr": ["a", 2], "obj": {"x": 4, "y": 5},
        "empty": [], "emptyObj": {}, "scalar": 9, "numtext": 17}])"),
        "t");
    const DataOneLine& row = *group.GetData(1);
    EXPECT_EQ(row.GetInt("n"), 12);
    EXPECT_EQ(row.GetInt("ntext"), 42);
    EXPECT_EQ(row.GetInt("whole"), 3);
    EXPECT_EQ(row.GetInt("neg"), -7);
    EXPECT_FLOAT_EQ(row.GetFloat("f"), 2.5f);
    EXPECT_FLOAT_EQ(row.GetFloat("ftext"), 0.25f);
    EXPECT_FLOAT_EQ(row.GetFloat("n"), 12.0f);
    EXPECT_EQ(row.GetString("s"), "hat");
    EXPECT_EQ(row.GetString("numtext"), "17");

    // The row has no "power". An absent member gives the default, whereas one that is present but
    // null raises, as the next test shows.
    EXPECT_EQ(row.GetInt("power"), 0);
    EXPECT_EQ(row.GetFloat("power"), 0.0f);
    EXPECT_EQ(row.GetString("power"), "");

    // Elements convert one by one, as the single-value getters do: the text "2" becomes the number
    // 2 and the number 2 becomes the text "2".
    EXPECT_EQ(row.GetIntArray("arr"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row.GetFloatArray("farr"), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(row.GetStringArray("sarr"), (std::vector<std::string>{"a", "2"}));
    EXPECT_EQ(row.GetIntArray("obj"), (std::vector<int>{4, 5}));  // an object's member values, in order

    // No array for absent, empty or single-valued members, for every array getter.
    for (const char* key : {"width", "empty", "emptyObj", "scalar", "s"}) {
        // A lone value is neither wrapped into an array of one nor treated as an error: "s" holds
        // "hat", which GetInt would reject, but GetIntArray just returns no value.
        EXPECT_FALSE(row.GetIntArray(key).has_value()) << key;
        EXPECT_FALSE(row.GetFloatArray(key).has_value()) << key;
        EXPECT_FALSE(row.GetStringArray(key).has_value()) << key;
    }
}

TEST(DataOneLineTest, NonNumbersWhereNumbersBelongRaise) {
    DataGroup group;
    group.LoadFromBytes(Bytes(R"([{"MAIN_KEY": 1, "s": "hat", "frac": 2.5, "big": 3000000000, "arr": [1, "x"],
        "b": true, "nothing": null}])"),
                        "t");
    const DataOneLine& row = *group.GetData(1);
    // "frac" would lose its half as an int, and 3000000000 lies above the 32-bit limit of
    // 2147483647. Both raise rather than being cut to fit.
    for (const char* key : {"s", "frac", "big", "b", "nothing"}) {
        EXPECT_THROW((void)row.GetInt(key), std::runtime_error) << key;
    }
    EXPECT_THROW((void)row.GetFloat("s"), std::runtime_error);
    // One bad element fails the whole array; the good 1 before it is not returned.
    EXPECT_THROW((void)row.GetIntArray("arr"), std::runtime_error);
    EXPECT_THROW((void)row.GetFloatArray("arr"), std::runtime_error);
}

class DataGroupFileTest : public testing::AssetRootTest {};

TEST_F(DataGroupFileTest, LoadReadsTheTableFileOnceFromTheDefaultOrAGivenFolder) {
    WriteAsset("GameConfigData/LevelData.json.txt", R"({"a": {"MAIN_KEY": 10001, "power": 7}})");
    WriteAsset("Custom/Levels.txt", R"([{"MAIN_KEY": 5}])");
    // IsHaveFile asks for folder + name with everything from the first "." cut off.
    EXPECT_TRUE(DataGroup::IsHaveFile("Levels", "Custom/"));
    EXPECT_FALSE(DataGroup::IsHaveFile("Nope", ""));

    DataGroup group;
    group.Load("LevelData");
    ASSERT_NE(group.GetData(10001), nullptr);
    EXPECT_FLOAT_EQ(group.GetData(10001)->GetFloat("power"), 7.0f);

    // A loaded table is never read again.
    WriteAsset("GameConfigData/LevelData.json.txt", R"({"a": {"MAIN_KEY": 10002}})");
    group.Load("LevelData");
    // The old row is still there and the new one is not, so the second Load neither replaced the
    // rows nor merged the changed file into them.
    EXPECT_NE(group.GetData(10001), nullptr);
    EXPECT_EQ(group.GetData(10002), nullptr);

    DataGroup custom;
    custom.Load("Levels", "Custom/");
    EXPECT_NE(custom.GetData(5), nullptr);
}

TEST_F(DataGroupFileTest, AMissingTableFileRaisesNamingTheFileAndIsNotRetried) {
    DataGroup group;
    const std::string message = LoadError([&] { group.Load("TargetData"); });
    EXPECT_TRUE(Contains(message, "GameConfigData/TargetData.json.txt")) << message;
    EXPECT_TRUE(group.isLoad);
    // The file now exists, but the failed attempt already marked the group as loaded. The second
    // Load is therefore silent and the table stays empty, so a caller hears of a missing table
    // only the first time.
    WriteAsset("GameConfigData/TargetData.json.txt", R"([{"MAIN_KEY": 10000}])");
    EXPECT_NO_THROW(group.Load("TargetData"));
    EXPECT_EQ(group.GetDataCount(), 0);
}

// A manager over small tables made here.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string levels = "[";
        for (int level = 1; level <= 100; ++level) {
            // The std::string is needed: without it the separator and the literal would be two
            // char pointers, which cannot be added.
            levels += (level > 1 ? "," : "") + std::string(R"({"MAIN_KEY": )") +
                      std::to_string(10000 + level) + "}";
        }
        manager.levelData.LoadFromBytes(Bytes(levels + "]"), "levels");
        // Type t has its variants from t * 10000 + 1 upwards: type 1 has one, type 2 has three,
        // type 3 none. Row 10000 holds the part names and is not a variant.
        manager.targetData.LoadFromBytes(Bytes(R"([{"MAIN_KEY": 10000, "1": "m_maozi"},
            {"MAIN_KEY": 10001, "1": "m_maozi_1"}, {"MAIN_KEY": 20001}, {"MAIN_KEY": 20002}, {"MAIN_KEY": 20003}])"),
                                         "targets");
    }
    DataManager manager;
};

TEST_F(DataManagerTest, LevelsPastTheLastDesignedOneCycleThroughItsLastTenRows) {
    // Past level 100 the row is 10100 minus the level's last digit, so the rows run backwards: 101
    // gives 10099, 109 gives 10091, 110 gives 10100 and 1234 gives 10096.
    const std::vector<std::pair<int, int>> cases = {{1, 10001},    {57, 10057},  {100, 10100}, {101, 10099},
                                                    {109, 10091},  {110, 10100}, {111, 10099}, {125, 10095},
                                                    {1000, 10100}, {1234, 10096}};
    for (const auto& [level, row] : cases) {
        EXPECT_EQ(DataManager::LevelRowId(level), row) << level;
        ASSERT_NE(manager.GetLevelData(level), nullptr) << level;
        EXPECT_EQ(manager.GetLevelData(level)->id, row) << level;
    }
    // A level below the first gives null instead of wrapping round to some row.
    EXPECT_EQ(manager.GetLevelData(0), nullptr);
}

TEST_F(DataManagerTest, DressingRowsAreDrawnEvenlyAndATypeWithoutRowsGivesNone) {
    // The fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance from
    // run to run.
    Random::InitState(20240611u);
    std::map<int, int> seen;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const DataOneLine* row = manager.GetTargetData(2);
        ASSERT_NE(row, nullptr);
        ++seen[row->id];
    }
    ASSERT_EQ(seen.size(), 3u);  // 20001 ... 20003 and never anything else
    for (const auto& [id, count] : seen) {
        EXPECT_GE(id, 20001);
        EXPECT_LE(id, 20003);
        // Each share should be near 10000 of 30000 draws. The tolerance allows 450 either way,
        // over five standard deviations of an even draw.
        EXPECT_NEAR(static_cast<double>(count) / kDraws, 1.0 / 3.0, 0.015) << id;
    }
    EXPECT_EQ(manager.GetTargetData(1)->id, 10001);  // a single variant is always the one
    EXPECT_EQ(manager.GetTargetData(3), nullptr);
    ASSERT_NE(manager.GetPartName(), nullptr);
    EXPECT_EQ(manager.GetPartName()->GetString("1"), "m_maozi");
}

}  // namespace
}  // namespace canopy
