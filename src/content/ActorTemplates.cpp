/*
 * Registers builders for the hero, the monsters, the boss and their fire, splash and gesture
 * pieces under resource paths, and hands templates to the duel scripts. A builder receives a
 * template root and fills it: Dress adds a skeleton display, then come hit zones, scripts or
 * auto-play. Register has to run before SetUpTarget, which loads templates by those paths. When
 * skeleton data cannot be loaded, Dress logs an error and returns nullptr, and the hero and enemy
 * builders carry on without a display.
 */
#include "content/ActorTemplates.h"

#include <string>

#include "content/ArrowTemplates.h"
#include "content/AutoPlayArmature.h"
#include "content/EffectTemplates.h"
#include "content/LineTemplates.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/ShootBodyScript.h"
#include "game/duel/ShootHeadScript.h"
#include "game/duel/ShootLeadingScript.h"
#include "game/duel/TargetManageScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace canopy {

namespace {

// Pieces on this layer are stacked by sorting order, higher in front: figures at 10, bow fire at
// 12, trail fire at 19.
constexpr const char* kCharacterLayer = "Character";
constexpr int kCharacterOrder = 10;
constexpr int kBowFireOrder = 12;  // over the hero's arm and arrow
constexpr int kTrailOrder = 19;    // just behind the arrow it follows

// Parts are created in the template scene and not in the active one, so that building a template
// adds nothing to the scene being played.
GameObject& Child(GameObject& parent, std::string name) {
    return Resources::TemplateScene().CreateGameObject(std::move(name), &parent.transform());
}

// The skeleton display of `data` on `owner`, loading the data on first use.
ArmatureComponent* Dress(GameObject& owner, std::string_view data) {
    SkeletonFactory& factory = SkeletonFactory::Shared();
    if (factory.GetSkeletonData(data) == nullptr && !factory.LoadSkeleton(data)) {
        Debug::LogError("no skeleton data \"" + std::string(data) + "\" for \"" + owner.name + "\"");
        return nullptr;
    }
    return factory.BuildArmatureComponent(data, data, &owner);
}

// A trigger box centred on the setup pose of `slot`, carrying the zone script Z.
template <class Z>
void AddZone(GameObject& enemy, const ArmatureComponent* display, const char* name, const char* slot, float w,
             float h, float offsetY = 0) {
    GameObject& zone = Child(enemy, name);
    const Slot* s =
        display != nullptr && display->armature() != nullptr ? display->armature()->GetSlot(slot) : nullptr;
    // Without a display or the slot, the zone keeps the position it was created with and still
    // gets its box and script, so it exists even when the skeleton data does not load.
    if (s != nullptr) {
        zone.transform().SetLocalPosition({s->globalX(), s->globalY(), 0});
    }
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({w, h});
    box.SetOffset({0, offsetY});
    box.SetIsTrigger(true);
    zone.AddComponent<Z>();
}

float SlotY(const ArmatureComponent* display, const char* slot) {
    const Slot* s =
        display != nullptr && display->armature() != nullptr ? display->armature()->GetSlot(slot) : nullptr;
    return s != nullptr ? s->globalY() : 0.0f;
}

// zoneScale enlarges the hit boxes alone: the figure is not scaled here, and the slot positions
// are used as the skeleton gives them.
void BuildEnemy(GameObject& root, std::string_view data, float zoneScale) {
    ArmatureComponent* display = Dress(root, data);
    if (display != nullptr) {
        display->SetSortingLayerName(kCharacterLayer);
        display->SetSortingOrder(kCharacterOrder);
    }
    const float bodyH = ActorTemplates::kBodySize[1] * zoneScale;
    AddZone<ShootBodyScript>(root, display, "Body", "m_shangshen", ActorTemplates::kBodySize[0] * zoneScale,
                             bodyH);
    // The head zone reaches from where the body zone ends up to the top of the tallest hat, so an
    // arrow finds one zone or the other all the way up the figure.
    const float headY = SlotY(display, "m_tou");
    // The body box is centred on its slot, so half its height above the slot is its top edge. With
    // the body slot at 1, bodyH 2, the head slot at 2.5 and a reach of 1.5 above it, bottom is 2
    // and top is 4: the head box is 2 high and centred at 3, an offset of 0.5 from its slot.
    const float bottom = SlotY(display, "m_shangshen") + bodyH / 2;
    const float top = headY + ActorTemplates::kHeadAbove * zoneScale;
    AddZone<ShootHeadScript>(root, display, "Head", "m_tou", ActorTemplates::kHeadWidth * zoneScale,
                             top - bottom, (top + bottom) / 2 - headY);
}

void BuildLeading(GameObject& root) {
    ArmatureComponent* display = Dress(root, "hero");
    if (display != nullptr) {
        display->SetSortingLayerName(kCharacterLayer);
        display->SetSortingOrder(kCharacterOrder);
    }
    auto& hero = root.AddComponent<LeadingManageScript>();
    hero.MaxDistance = ActorTemplates::kMaxPull;
    // This load and those of the bow fire run inside the builder, so the line and bow fire
    // templates must be registered before the hero template is built.
    hero.LinePrefab = Resources::Load(LineTemplates::kLine);
    for (std::string_view path : ActorTemplates::kBowFire) {
        hero.FirePrefabList.emplace_back(Resources::Load(path));
    }
    GameObject& zone = Child(root, "Hit");
    // Raised by half its height, the box stands with its lower edge at the hero's origin.
    zone.transform().SetLocalPosition({0, ActorTemplates::kLeadingZone[1] * 0.5f, 0});
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({ActorTemplates::kLeadingZone[0], ActorTemplates::kLeadingZone[1]});
    box.SetIsTrigger(true);
    zone.AddComponent<ShootLeadingScript>();
}

}  // namespace

GameObject* ActorTemplates::AddPiece(GameObject& parent, std::string_view piece, std::string_view layer,
                                     Play play, int order) {
    GameObject& child = Resources::TemplateScene().CreateGameObject("Armature", &parent.transform());
    ArmatureComponent* display = Dress(child, piece);
    if (display == nullptr) {
        return nullptr;
    }
    display->SetSortingLayerName(layer);
    display->SetSortingOrder(order);
    // Manual adds no auto-play, which leaves starting the animation to the caller. Loop maps to a
    // playTimes of 0 and the other modes to 1; OnceThenRemove also removes the child when it has
    // played.
    if (play != Play::Manual) {
        auto& autoPlay = child.AddComponent<AutoPlayArmature>();
        autoPlay.playTimes = play == Play::Loop ? 0 : 1;
        autoPlay.destroyOnComplete = play == Play::OnceThenRemove;
    }
    return &child;
}

// Uses the same kMaxPull that BuildLeading gives the hero as MaxDistance, so reach calculations
// and the bow in play agree on the pull. The values are positional and have to follow the field
// order of LevelReach::Bow.
LevelReach::Bow ActorTemplates::HeroBow() {
    return {kMaxPull, ArrowTemplates::kGravity, Time::fixedDeltaTime, LeadingManageScript::kMaxAim};
}

void ActorTemplates::Register() {
    EffectTemplates::Register();
    for (std::size_t i = 0; i < kBowFire.size(); ++i) {
        // Piece numbers start at 2, so kBowFire[0] is built from "BowFire2" and kBowFire[1] from
        // "BowFire3". The builder captures the name by value because it can run after this loop
        // pass has ended.
        const std::string piece = "BowFire" + std::to_string(i + 2);
        Resources::RegisterTemplate(std::string(kBowFire[i]), [piece](GameObject& root) {
            AddPiece(root, piece, kCharacterLayer, Play::Loop, kBowFireOrder);
        });
    }
    for (std::size_t i = 0; i < kTrailFire.size(); ++i) {
        const std::string piece = "Fire" + std::to_string(i + 2);
        Resources::RegisterTemplate(std::string(kTrailFire[i]), [piece](GameObject& root) {
            AddPiece(root, piece, kCharacterLayer, Play::Loop, kTrailOrder);
        });
    }
    // The splash removes its whole object (the template root) when it has played.
    Resources::RegisterTemplate(std::string(kSplash), [](GameObject& root) {
        // Dressed on the root and not through AddPiece, whose auto-play would sit on a child and
        // remove just that child, leaving the root behind.
        ArmatureComponent* display = Dress(root, "Splash");
        if (display == nullptr) {
            return;
        }
        display->SetSortingLayerName("Effect");
        auto& autoPlay = root.AddComponent<AutoPlayArmature>();
        autoPlay.playTimes = 1;
        autoPlay.destroyOnComplete = true;
    });
    Resources::RegisterTemplate(std::string(kGesture),
                                [](GameObject& root) { AddPiece(root, "Gesture", "UI", Play::Loop); });
    Resources::RegisterTemplate(std::string(kLeading), BuildLeading);
    Resources::RegisterTemplate(std::string(kMonsters[0]),
                                [](GameObject& root) { BuildEnemy(root, "hnpc_m", 1); });
    Resources::RegisterTemplate(std::string(kMonsters[1]),
                                [](GameObject& root) { BuildEnemy(root, "hnpc_s", 1); });
    Resources::RegisterTemplate(std::string(kBoss), [](GameObject& root) {
        // The template's name carries the boss mark the enemy script looks for.
        root.name = TargetManageScript::kBossMark;
        BuildEnemy(root, "boss", kBossScale);
    });
}

void ActorTemplates::SetUpLeading(LeadingManageScript& hero, GameObject& effectGroup, GameObject& effect,
                                  GameObject* hintPrefab) {
    hero.EffectGroup = effectGroup;
    hero.Effect = effect;
    // A null hint leaves the hero's HintUIPrefab as it was.
    if (hintPrefab != nullptr) {
        hero.HintUIPrefab = hintPrefab;
    }
}

void ActorTemplates::SetUpTarget(TargetManageScript& target, GameObject& effectGroup) {
    // Emptied first so that a repeated call does not list the monsters twice; the list then
    // follows the order of kMonsters.
    target.MonsterPrefabList.clear();
    for (std::string_view path : kMonsters) {
        target.MonsterPrefabList.emplace_back(Resources::Load(path));
    }
    target.BossPrefab = Resources::Load(kBoss);
    target.SplashAni = Resources::Load(kSplash);
    target.EffectGroup = effectGroup;
}

void RegisterActorTemplates() {
    ActorTemplates::Register();
}

}  // namespace canopy
