/*
 * Drives one fill image and one line of words through two phases, monsters and then boss. Init
 * must come first, since it stores the level whose table row supplies the totals for later calls.
 * Change switches the bar over to blood through chained tweens, while the words change at once.
 * Both update calls take running totals, not the amount of the last hit, and work out the fill's
 * length afresh from them.
 */
#include "game/duel/TiaoUIScript.h"

#include <algorithm>
#include <string>

#include "config/DataManager.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace canopy {

namespace {

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->SetActive(on);
    }
}

}  // namespace

// Gives 0 when the level has no row.
int TiaoUIScript::LevelValue(const char* key) const {
    const DataManager& tables = LevelTable != nullptr ? *LevelTable : DataManager::instance();
    const DataOneLine* row = tables.GetLevelData(_level);
    return row != nullptr ? row->GetInt(key) : 0;
}

void TiaoUIScript::Dress(const char* path, Color color) {
    GameObject* blank = Blank.get();
    Image* image = blank != nullptr ? blank->GetComponent<Image>() : nullptr;
    if (image == nullptr) {
        return;
    }
    image->SetSprite(Sprite::Load(path));
    image->SetColor(color);
}

void TiaoUIScript::SayCount(const std::string& words) {
    if (Text* t = Count.get()) {
        t->SetText(words);
    }
}

// Only exactly 1 is singular, so 0 reads "0 MONSTERS LEFT".
std::string TiaoUIScript::MonstersLeft(int left) {
    return std::to_string(left) + (left == 1 ? " MONSTER LEFT" : " MONSTERS LEFT");
}

std::string TiaoUIScript::BossBlood(int left, int full) {
    return "BOSS BLOOD " + std::to_string(left) + " / " + std::to_string(full);
}

void TiaoUIScript::Init(int level) {
    // Stored before anything else, because LevelValue looks up the row by `_level`.
    _level = level;
    SayCount(MonstersLeft(LevelValue("monsterNum")));
    Show(Heart, false);
    if (Text* t = text.get()) {
        t->SetText(std::to_string(level));
    }
    Show(Level, true);
    Show(Boss, false);
    Dress(kProgressSprite, kProgressColor);
    if (GameObject* blank = Blank.get()) {
        // Set directly, not tweened, so a new level starts empty without a visible shrink.
        blank->transform().SetLocalScale({0, 1, 1});
    }
}

void TiaoUIScript::UpdateMonsterNum(int num) {
    SayCount(MonstersLeft(std::max(LevelValue("monsterNum") - num, 0)));
    GameObject* blank = Blank.get();
    if (blank == nullptr) {
        return;
    }
    // With 4 monsters and `num` 1 the fill goes to 298 * 1 / 4 = 74.5 units. The casts keep the
    // division from being done in integers.
    const float length = _blankWidth * static_cast<float>(num) / static_cast<float>(LevelValue("monsterNum"));
    Tween::ScaleX(blank->transform(), length, 0.2f);
}

// Each step starts in the completion of the one before, so the fill, drain and refill run in turn
// and take 2.2 s together. The label and the full blood count are shown straight away.
void TiaoUIScript::Change() {
    UpdataText();
    SayCount(BossBlood(LevelValue("bossBlood"), LevelValue("bossBlood")));
    GameObject* blank = Blank.get();
    if (blank == nullptr) {
        return;
    }
    // The tweens drive the fill, not this script, so the steps hold a handle to the script.
    const Ref<TiaoUIScript> self(this);
    Tween::ScaleX(blank->transform(), _blankWidth, 0.2f).OnComplete([self] {
        // Both the script and its fill are looked up again in each completion, as either may be
        // gone by then; the chain then simply stops.
        TiaoUIScript* bar = self.get();
        GameObject* b = bar != nullptr ? bar->Blank.get() : nullptr;
        if (b == nullptr) {
            return;
        }
        Tween::ScaleX(b->transform(), 0.0f, 1.0f).OnComplete([self] {
            TiaoUIScript* bar2 = self.get();
            GameObject* fill = bar2 != nullptr ? bar2->Blank.get() : nullptr;
            if (fill == nullptr) {
                return;
            }
            // The sprite and colour are swapped while the fill's x scale is 0, so the change
            // itself is not seen.
            bar2->Dress(kBloodSprite, kBloodColor);
            Show(bar2->Heart, true);
            Tween::ScaleX(fill->transform(), bar2->_blankWidth, 1.0f);
        });
    });
}

void TiaoUIScript::UpdateBossBlood(int num) {
    const int full = LevelValue("bossBlood");
    SayCount(BossBlood(std::max(full - num, 0), full));
    GameObject* blank = Blank.get();
    if (blank == nullptr) {
        return;
    }
    // `f` is the length lost so far. With 6 blood and `num` 2 it is 298 * 2 / 6, about 99.3,
    // leaving about 198.7. Capping it at the full width keeps the scale from going negative, which
    // would draw the fill mirrored, when `num` exceeds the total.
    const float f = std::min(
        _blankWidth * static_cast<float>(num) / static_cast<float>(LevelValue("bossBlood")), _blankWidth);
    Tween::ScaleX(blank->transform(), _blankWidth - f, 0.2f);
}

void TiaoUIScript::UpdataText() {
    Show(Level, false);
    Show(Boss, true);
}

}  // namespace canopy
