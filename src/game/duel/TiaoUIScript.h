#pragma once
// The level bar over the duel. First a cyan bar that fills as the level's monsters fall, then, when
// the boss comes, a red blood bar that empties as the boss is hit. The fill (`Blank`, an image whose
// rectangle is one canvas unit wide, pivot on its left edge) is stretched by its local x scale, so
// the scale is the fill's length in canvas units; `_blankWidth` is the full length.
//
// Under the bar, Count says what it counts: "2 MONSTERS LEFT" while the monsters stand, "BOSS BLOOD
// 6 / 6" once the boss has come (never below 0).
//
// Fill changes are tweens with the default ease; a new one does not stop one still running (the
// last made wins each frame).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class DataManager;
class Text;

class TiaoUIScript : public Behaviour {
public:
    static constexpr Color kProgressColor{0.33333334f, 0.9843137f, 1.0f, 1.0f};       // (85, 251, 255)
    static constexpr Color kBloodColor{0.90588236f, 0.12941177f, 0.07450981f, 1.0f};  // (231, 33, 19)
    static constexpr const char* kProgressSprite = "Image/ui/jindu";
    static constexpr const char* kBloodSprite = "Image/ui/xueliang";

    TiaoUIScript() = default;
    TiaoUIScript(const TiaoUIScript&) = default;

    // Set in the scene.
    Ref<GameObject> Blank;  // the fill, with an Image
    Ref<GameObject> Heart;  // shown beside the blood bar
    Ref<GameObject> Boss;   // the boss label
    Ref<GameObject> Level;  // the level label
    Ref<Text> text;         // the level number
    Ref<Text> Count;        // what the bar counts, in words: monsters left, then the boss's blood

    float _blankWidth = 298.0f;
    int _level = 1;
    // The tables the level's row is read from; none means the game's (DataManager::instance()).
    const DataManager* LevelTable = nullptr;

    // Resets the bar for `level`: level label and number, the cyan fill, empty.
    void Init(int level);
    // Grows the fill to `num` of the level's "monsterNum" over 0.2 s.
    void UpdateMonsterNum(int num);
    // The last monster fell: the bar fills (0.2 s), drains (1 s), turns into the red blood bar and
    // fills again (1 s), with the heart shown.
    void Change();
    // Shrinks the blood fill by `num` of the level's "bossBlood" over 0.2 s; never below empty.
    void UpdateBossBlood(int num);
    // Hides the level label and shows the boss's.
    void UpdataText();

    // The count's words.
    [[nodiscard]] static std::string MonstersLeft(int left);
    [[nodiscard]] static std::string BossBlood(int left, int full);

private:
    void SayCount(const std::string& words);
    [[nodiscard]] int LevelValue(const char* key) const;
    // Gives the fill the sprite at `path` (none when that is no sprite) and `color`.
    void Dress(const char* path, Color color);
};

}  // namespace canopy
