#pragma once
// The duel's actors and their animated pieces, and how the scene wires them.
//
//   RegisterActorTemplates();                                  // once, before the scene is built
//   GameObject& effects = Object::Instantiate(*Resources::Load(EffectTemplates::kEffectGroup), root);
//   ActorTemplates::SetUpLeading(hero, effects, heroEffects);  // the hero's templates and containers
//   ActorTemplates::SetUpTarget(target, effects);              // monsters, boss, splash, effects
//
// Templates (skeletons from the shared skeleton factory, loaded on first build):
//   "Prefab/Leading"          the hero: skeleton "hero", LeadingManageScript, his hit zone "Hit"
//   "Prefab/Monster/hnpc_m"   the two monsters and the boss ("Boss"): skeleton display, head zone
//   "Prefab/Monster/hnpc_s"   "Head" at the slot "m_tou" and body zone "Body" at "m_shangshen",
//   "Prefab/Boss"             sized to the parts (the boss's are 1.45 times larger)
//   "Prefab/Fire/BowFire2..4" fire on the drawn bow for runs of 2, 3 and 4+ (looping)
//   "Prefab/Fire/TrailFire2..4" the same fire as skeleton trails behind a flying arrow (looping)
//   "Prefab/Effect/Splash"    the splash over a hit head (plays once and removes itself)
//   "Prefab/Gesture"          the hand inviting the player to aim (looping)
// The badge's animation is a piece to put in a badge template: AddPiece(badge, "HintUI", ...)
// gives a child "Armature" that plays "newAnimation" when the badge script asks.
#include <array>
#include <string_view>

#include "game/duel/LevelReach.h"

namespace canopy {

class GameObject;
class LeadingManageScript;
class TargetManageScript;

class ActorTemplates {
public:
    static constexpr std::string_view kLeading = "Prefab/Leading";
    static constexpr std::array<std::string_view, 2> kMonsters = {"Prefab/Monster/hnpc_m",
                                                                  "Prefab/Monster/hnpc_s"};
    static constexpr std::string_view kBoss = "Prefab/Boss";
    static constexpr std::array<std::string_view, 3> kBowFire = {
        "Prefab/Fire/BowFire2", "Prefab/Fire/BowFire3", "Prefab/Fire/BowFire4"};
    static constexpr std::array<std::string_view, 3> kTrailFire = {
        "Prefab/Fire/TrailFire2", "Prefab/Fire/TrailFire3", "Prefab/Fire/TrailFire4"};
    static constexpr std::string_view kSplash = "Prefab/Effect/Splash";
    static constexpr std::string_view kGesture = "Prefab/Gesture";
    // Skeleton data of the badge's burst.
    static constexpr std::string_view kHintPiece = "HintUI";

    // Hit zones, world units: the drawn parts measured on the skeletons (monsters; the boss's
    // skeleton is 1.45 times larger and so are its zones). The body zone is centred on the upper
    // body's slot; the head zone is kHeadWidth wide and reaches from the body zone's upper edge to
    // kHeadAbove over the head slot's centre, which covers the face with its ears and beard and the
    // tallest hat or crown a dressing gives.
    static constexpr float kHeadWidth = 0.50f;
    static constexpr float kHeadAbove = 0.31f;
    static constexpr float kBodySize[2] = {0.40f, 0.46f};
    static constexpr float kBossScale = 1.45f;
    // The hero's zone covers him from the feet to the top of the hood.
    static constexpr float kLeadingZone[2] = {0.5f, 1.3f};
    // The hero's longest pull, world units (his MaxDistance).
    static constexpr float kMaxPull = 2.0f;

    // The hero's bow as the check that every level can be won sees it: the longest pull, the
    // arrow's gravity and step, the aim's limit.
    [[nodiscard]] static LevelReach::Bow HeroBow();

    // Registers the effect group and every template above. Registering again replaces the builders.
    static void Register();

    // Gives the hero its effect group, the container for its effect copies and, when the HUD has
    // one, the badge template; the line and bow fires come with the hero template.
    static void SetUpLeading(LeadingManageScript& hero, GameObject& effectGroup, GameObject& effect,
                             GameObject* hintPrefab = nullptr);
    // Gives the enemy container its monsters, boss, splash and effect group.
    static void SetUpTarget(TargetManageScript& target, GameObject& effectGroup);

    // A child "Armature" of `parent` showing the skeleton piece `piece` on `layer`; with `loop` or
    // `once` it plays "newAnimation" by itself whenever it becomes active (once: then it removes
    // itself). Returns the child, or nullptr when the piece's data is missing.
    enum class Play { Manual, Loop, OnceThenRemove };
    static GameObject* AddPiece(GameObject& parent, std::string_view piece, std::string_view layer, Play play,
                                int order = 0);
};

// The same as ActorTemplates::Register.
void RegisterActorTemplates();

}  // namespace canopy
