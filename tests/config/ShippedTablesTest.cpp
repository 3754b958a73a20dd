// The tables shipped with the game, read the way the game reads them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/DataManager.h"

namespace canopy {
namespace {

// The order is part of the check: kSlots[k] is expected under the key k + 1, so "m_maozi" belongs
// to key "1" and "m_gong" to key "13".
const std::vector<std::string> kSlots = {"m_maozi",  "m_yanjing", "m_zuiba",  "m_huzi", "m_yifu",
                                         "m_yaodai", "m_shou_l",  "m_shou_r", "m_bi_l", "m_bi_r",
                                         "m_tui_l",  "m_tui_r",   "m_gong"};

TEST(ShippedTablesTest, TheSingletonLoadsBothTablesOnce) {
    // The table flags are checked after two calls to instance(), which must both give the same
    // object.
    DataManager& first = DataManager::instance();
    DataManager& second = DataManager::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first._isLoaded);
    EXPECT_TRUE(first.targetData.isLoad);
    EXPECT_TRUE(first.levelData.isLoad);
}

TEST(ShippedTablesTest, EveryLevelRowHasSaneTuning) {
    const DataManager& data = DataManager::instance();
    EXPECT_EQ(data.levelData.GetDataCount(), 100);
    for (int level = 1; level <= 100; ++level) {
        const DataOneLine* row = data.GetLevelData(level);
        // Fatal on purpose, since the lines below dereference the row.
        ASSERT_NE(row, nullptr) << level;
        // Level numbers map to row ids by adding 10000: level 1 is row 10001 and level 100 is row
        // 10100.
        EXPECT_EQ(row->id, 10000 + level);
        EXPECT_GE(row->GetInt("monsterNum"), 1) << level;
        EXPECT_GE(row->GetInt("bossBlood"), 1) << level;
        EXPECT_GT(row->GetFloat("power"), 0.0f) << level;
        for (const char* key : {"width", "height"}) {
            const auto range = row->GetFloatArray(key);
            ASSERT_TRUE(range.has_value()) << level << " " << key;
            // The first two numbers are the lower and upper end of a range. The lower must be
            // above 0 and may equal the upper; further numbers are tolerated.
            ASSERT_GE(range->size(), 2u) << level << " " << key;
            EXPECT_GT((*range)[0], 0.0f) << level << " " << key;
            EXPECT_LE((*range)[0], (*range)[1]) << level << " " << key;
        }
    }
    // A real curve: the last level asks for more than the first in every respect.
    const DataOneLine& first = *data.GetLevelData(1);
    const DataOneLine& last = *data.GetLevelData(100);
    EXPECT_LT(first.GetInt("monsterNum"), last.GetInt("monsterNum"));
    EXPECT_LT(first.GetInt("bossBlood"), last.GetInt("bossBlood"));
    for (const char* key : {"width", "height"}) {
        // Both ends of the range are compared, so a range that merely widens while its lower end
        // stays put does not pass.
        EXPECT_LT((*first.GetFloatArray(key))[1], (*last.GetFloatArray(key))[1]) << key;
        EXPECT_LT((*first.GetFloatArray(key))[0], (*last.GetFloatArray(key))[0]) << key;
    }
}

TEST(ShippedTablesTest, DressingRowsNameTheThirteenSlotsAndTheirDisplays) {
    const DataManager& data = DataManager::instance();
    const DataOneLine* parts = data.GetPartName();
    ASSERT_NE(parts, nullptr);
    for (std::size_t k = 0; k < kSlots.size(); ++k) {
        EXPECT_EQ(parts->GetString(std::to_string(k + 1)), kSlots[k]);
    }
    // Row 10000 holds the slot names rather than a dressing, so it is expected from the start.
    std::set<int> expected = {10000};
    for (int type = 1; type <= 3; ++type) {
        int count = 0;
        // Counts upwards from the first variant until an id is missing: rows 20001 to 20003 give 3
        // for type 2. A row behind a gap is not counted, so it never enters the expected set and
        // fails the comparison at the end.
        while (data.targetData.GetData(type * 10000 + count + 1) != nullptr) {
            ++count;
        }
        EXPECT_GE(count, 2) << "type " << type << " needs several variants";
        for (int i = 1; i <= count; ++i) {
            const DataOneLine& row = *data.targetData.GetData(type * 10000 + i);
            expected.insert(row.id);
            for (std::size_t k = 0; k < kSlots.size(); ++k) {
                const std::string display = row.GetString(std::to_string(k + 1));
                // A display is its slot's name with a suffix from 1 to 3, so slot 13 accepts
                // "m_gong_2" but not another slot's "m_bi_l_2".
                const std::set<std::string> allowed = {kSlots[k] + "_1", kSlots[k] + "_2", kSlots[k] + "_3"};
                EXPECT_EQ(allowed.count(display), 1u) << row.id << " slot " << k + 1 << ": " << display;
            }
        }
    }
    // Nothing else: no gaps in the numbering, no stray rows.
    std::set<int> ids;
    for (const auto& [id, row] : data.targetData.dataDic()) {
        ids.insert(id);
    }
    EXPECT_EQ(ids, expected);
}

}  // namespace
}  // namespace canopy
