// A level table whose values the checks on each value accept can still leave a level nobody wins:
// a bow too weak for the row's farthest enemies, or enemies placed beyond any bow. Such a table is
// refused when it is read, naming the row; the shipped one passes with the hero's own bow.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "config/DataManager.h"
#include "config/ResourceHelper.h"
#include "content/ActorTemplates.h"
#include "game/duel/LevelReach.h"
#include "util/StringHelper.h"

namespace canopy {
namespace {

// The message LevelReach::Check raises for a LevelData table of `rows`, or "" when it passes.
std::string Refusal(const std::string& rows) {
    DataManager tables;
    tables.levelData.LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(rows.data()), rows.size()),
                                   "LevelData.json.txt");
    try {
        LevelReach::Check(tables, ActorTemplates::HeroBow());
    } catch (const DataLoadError& e) {
        return e.what();
    }
    return "";
}

std::string Row(int id, const char* power, const char* width, const char* height) {
    return "\"" + std::to_string(id) + "\": {\"MAIN_KEY\": " + std::to_string(id) + ", \"power\": " + power +
           ", \"width\": " + width + ", \"height\": " + height + "}";
}

TEST(LevelReachTest, ALevelWhoseFarthestEnemyNoFullPullReachesIsRefusedNamingTheRow) {
    const std::string good = Row(10001, "7.3", "[3.0, 4.5]", "[0.5, 1.5]");
    struct Case {
        const char* what;
        std::string row;
        std::string expected;  // the start of the message; "" for a row that can be won
    };
    const std::string prefix = "config table GameConfigData/LevelData.json.txt: row 10002, key \"power\": ";
    const Case cases[] = {
        {"the shipped first level's values", Row(10002, "7.3", "[3.0, 4.5]", "[0.5, 1.5]"), ""},
        {"near enemies with a weak bow", Row(10002, "3", "[1.0, 1.5]", "[0.2, 0.5]"), ""},
        {"a bow of power 3", Row(10002, "3", "[3.0, 4.5]", "[0.5, 1.5]"),
         prefix + "power 3 cannot reach an enemy 4.5 across and 1.5 above (a full pull shoots at 6 units/s)"},
        {"only the farthest corner out of reach", Row(10002, "4.4", "[3.0, 5.8]", "[0.5, 1.9]"),
         prefix + "power 4.4 cannot reach an enemy 5.8 across and 1.9 above"},
        {"branches 20 apart", Row(10002, "7.3", "[20, 20]", "[20, 20]"),
         prefix + "power 7.3 cannot reach an enemy 20 across and 20 above"},
        {"a near enemy far above", Row(10002, "7.3", "[0.5, 1.0]", "[19, 20]"),
         prefix + "power 7.3 cannot reach an enemy 1 across and 20 above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = Refusal("{" + good + ", " + c.row + "}");
        if (c.expected.empty()) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
        }
    }
}

TEST(LevelReachTest, EveryShippedLevelCanBeWonWithTheHerosBow) {
    const auto bytes = ResourceHelper::QueryFileContent("GameConfigData/LevelData.json.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(Refusal(StringHelper::ReadFromBytes(*bytes)), "");
}

}  // namespace
}  // namespace canopy
