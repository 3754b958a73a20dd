// The game's tables are checked when they are loaded: a value the game cannot play stops the load
// with one short message naming the file, the row and the key, and a manager whose load failed is
// not kept, so every access fails alike until the files are mended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ConfigFixture.h"
#include "config/DataManager.h"

namespace canopy {
namespace {

using Json = nlohmann::ordered_json;

// Tables the game can play: levels 1 to 100, the slot names and one dressing per enemy type.
Json GoodLevels() {
    // Row ids are 10000 plus the level, so level 3 is row "10003"; the spoiled cases further down
    // pick their rows by that id.
    Json levels = Json::object();
    for (int level = 1; level <= 100; ++level) {
        const std::string id = std::to_string(10000 + level);
        // The JSON library reads a braced list as an object only when every element is a pair
        // starting with a string, so the row becomes an object while {3.0, 4.5} stays an array.
        levels[id] = {{"MAIN_KEY", 10000 + level}, {"monsterNum", 2},     {"bossBlood", 6}, {"power", 7.3},
                      {"width", {3.0, 4.5}},       {"height", {0.5, 1.5}}};
    }
    return levels;
}
Json GoodTargets() {
    Json targets = Json::object();
    // Row 10000 holds the plain slot names and the others are variants numbered from 1: slot 5 is
    // "slot5" in row 10000 and "slot5_1" in row 20001.
    for (int id : {10000, 10001, 20001, 30001}) {
        Json row = {{"MAIN_KEY", id}};
        for (int slot = 1; slot <= 13; ++slot) {
            row[std::to_string(slot)] = "slot" + std::to_string(slot) + (id == 10000 ? "" : "_1");
        }
        targets[std::to_string(id)] = row;
    }
    return targets;
}

class TableCheckTest : public testing::AssetRootTest {
protected:
    // Takes finished text rather than Json, so a test can also write a table it has edited as a
    // string.
    void WriteTables(const std::string& levels, const std::string& targets) {
        WriteAsset("GameConfigData/LevelData.json.txt", levels);
        WriteAsset("GameConfigData/TargetData.json.txt", targets);
    }
    // The message of the DataLoadError a fresh manager raises loading the tables; "" when none.
    static std::string LoadError() {
        // The manager is local, so nothing from an earlier load carries over. Only DataLoadError
        // is caught; any other exception escapes and fails the test.
        try {
            DataManager manager;
            manager.InitData();
        } catch (const DataLoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TableCheckTest, GoodTablesLoad) {
    // The untouched tables must load first, otherwise a spoiled case could be refused for a reason
    // other than its spoiling.
    WriteTables(GoodLevels().dump(), GoodTargets().dump());
    EXPECT_EQ(LoadError(), "");
    // Values at the edges of what the game plays.
    Json levels = GoodLevels();
    levels["10001"]["power"] = 0.5;
    levels["10002"]["power"] = 50;
    // The highest blood that loads; the next test expects 1001 to be refused.
    levels["10003"]["bossBlood"] = 1000;
    levels["10004"]["monsterNum"] = 100;
    levels["10005"]["monsterNum"] = " +3 ";  // a number written as text
    // A height may begin at 0, whereas a width beginning at 0 is refused in the next test.
    levels["10006"]["height"] = {0.0, 20.0};
    WriteTables(levels.dump(), GoodTargets().dump());
    EXPECT_EQ(LoadError(), "");
}

TEST_F(TableCheckTest, AValueTheGameCannotPlayStopsTheLoadNamingFileRowAndKey) {
    const std::string levels = "config table GameConfigData/LevelData.json.txt: ";
    const std::string targets = "config table GameConfigData/TargetData.json.txt: ";
    struct Case {
        const char* what;
        // Edits the good tables in place, and normally breaks one thing so that the message can be
        // tied to it.
        std::function<void(Json& levels, Json& targets)> spoil;
        std::string expected;  // the start of the message
    };
    // 1e39 is a valid double, so it survives being written as JSON, but it lies beyond the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"power past a float", [](Json& l, Json&) { l["10003"]["power"] = 1e39; },
         levels + "row 10003, key \"power\": "},
        {"width past a float",
         [](Json& l, Json&) {
             // Both ends are equal, so the range is not also the wrong way round.
             l["10003"]["width"] = {1e39, 1e39};
         },
         levels + "row 10003, key \"width\": "},
        {"text for a count", [](Json& l, Json&) { l["10004"]["monsterNum"] = "abc"; },
         levels + "row 10004, key \"monsterNum\": "},
        {"fraction for a count", [](Json& l, Json&) { l["10004"]["bossBlood"] = 2.5; },
         levels + "row 10004, key \"bossBlood\": "},
        {"nan for power", [](Json& l, Json&) { l["10005"]["power"] = "nan"; },
         levels + "row 10005, key \"power\": "},
        {"no monsters", [](Json& l, Json&) { l["10006"]["monsterNum"] = 0; },
         levels + "row 10006, key \"monsterNum\": "},
        {"no blood", [](Json& l, Json&) { l["10006"]["bossBlood"] = -3; },
         levels + "row 10006, key \"bossBlood\": "},
        {"too much blood", [](Json& l, Json&) { l["10006"]["bossBlood"] = 1001; },
         levels + "row 10006, key \"bossBlood\": "},
        {"no power", [](Json& l, Json&) { l["10007"]["power"] = 0; }, levels + "row 10007, key \"power\": "},
        {"range the wrong way round",
         [](Json& l, Json&) {
             l["10008"]["width"] = {5.0, 3.0};
         },
         levels + "row 10008, key \"width\": "},
        {"one number for a range", [](Json& l, Json&) { l["10008"]["height"] = {1.0}; },
         levels + "row 10008, key \"height\": "},
        {"no width at the least",
         [](Json& l, Json&) {
             l["10008"]["width"] = {0.0, 3.0};
         },
         levels + "row 10008, key \"width\": the least, 0, is not above 0"},
        {"a height below 0",
         [](Json& l, Json&) {
             l["10008"]["height"] = {-0.5, 1.0};
         },
         levels + "row 10008, key \"height\": the least, -0.5, is below 0"},
        {"a spacing past 20",
         [](Json& l, Json&) {
             // The least is valid and the order is right, which leaves the upper bound as the only
             // fault.
             l["10008"]["width"] = {3.0, 20.5};
         },
         levels + "row 10008, key \"width\": the greatest, 20.5, is above 20"},
        {"a long text for a count", [](Json& l, Json&) { l["10004"]["monsterNum"] = std::string(500, 'x'); },
         levels + "row 10004, key \"monsterNum\": "},
        {"a key missing", [](Json& l, Json&) { l["10009"].erase("height"); },
         levels + "row 10009, key \"height\": missing"},
        {"a level row missing", [](Json& l, Json&) { l.erase("10050"); }, levels + "row 10050: missing"},
        {"no slot names", [](Json&, Json& t) { t.erase("10000"); }, targets + "row 10000: missing"},
        {"a slot name not a text", [](Json&, Json& t) { t["10000"]["5"] = 5; },
         targets + "row 10000, key \"5\": "},
        {"a gap in the variants",
         [](Json&, Json& t) {
             // The good table has 20001, so adding 20003 leaves 20002 absent; the message names
             // the row after the gap, not the absent one.
             t["20003"] = {{"MAIN_KEY", 20003}};
         },
         targets + "row 20003: "},
        {"a gap in the first type's variants",
         [](Json&, Json& t) {
             // Row 10000 holds slot names, so this type's variants start at 10001 and the gap is
             // at 10002.
             t["10003"] = {{"MAIN_KEY", 10003}};
         },
         targets + "row 10003: "},
        {"a file past 4 MiB", [](Json& l, Json&) { l["10010"]["note"] = std::string(4u << 20, 'x'); },
         levels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are built anew for each case, so one case's damage cannot reach the next.
        Json l = GoodLevels();
        Json t = GoodTargets();
        c.spoil(l, t);
        WriteTables(l.dump(), t.dump());
        const std::string message = LoadError();
        // Searching backwards from position 0 can match only at the start, giving 0 or npos. A
        // table that loaded gives an empty message, which fails here too.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
        // Bad input must not be echoed whole: quoting the 500 letters of the long text would
        // already break this limit.
        EXPECT_LT(message.size(), 300u) << message;
    }
}

TEST_F(TableCheckTest, NestingThousandsDeepIsRefusedWithAShortMessage) {
    for (const int depth : {20000, 50000}) {
        SCOPED_TRACE(depth);
        Json l = GoodLevels();
        std::string text = l.dump();
        // Row 10002's "width" becomes an array nested `depth` deep.
        const std::string plain = "\"width\":[3.0,4.5]";
        // Every level has the same width text, so the search starts at the quoted row key.
        // MAIN_KEY is written as a bare number and cannot match it.
        const std::size_t at = text.find(plain, text.find("\"10002\""));
        // Without a match, the replace below would throw on npos.
        ASSERT_NE(at, std::string::npos);
        // The brackets balance, so the JSON is well formed and only its depth is wrong; a depth of
        // 2 would give [[]].
        text.replace(at, plain.size(),
                     "\"width\":" + std::string(static_cast<std::size_t>(depth), '[') +
                         std::string(static_cast<std::size_t>(depth), ']'));
        WriteTables(text, GoodTargets().dump());
        const std::string message = LoadError();
        EXPECT_EQ(message.rfind("config table GameConfigData/LevelData.json.txt: nested deeper than", 0), 0u)
            << message.substr(0, 200);
        EXPECT_LT(message.size(), 200u);
    }
}

// The game's own manager: in a process of its own, where it does not exist yet.
TEST_F(TableCheckTest, AFailedLoadIsNotKeptAndEveryAccessTriesAgain) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, so it inherits no manager that an earlier test created.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int failures = 0;
            for (int i = 0; i < 2; ++i) {
                // No tables have been written yet, so both accesses must throw. A count of 2 shows
                // that the second raised the same error type instead of returning a half-loaded
                // manager.
                try {
                    (void)DataManager::instance();
                } catch (const DataLoadError&) {
                    ++failures;
                }
            }
            WriteTables(GoodLevels().dump(), GoodTargets().dump());
            const DataManager& data = DataManager::instance();
            const bool loaded = data.GetLevelData(1) != nullptr && data.GetPartName() != nullptr;
            std::fprintf(stderr, "failures %d, loaded %d\n", failures, loaded ? 1 : 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "failures 2, loaded 1");
}

}  // namespace
}  // namespace canopy
