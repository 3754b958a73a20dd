/*
 * Tests skeleton effects that are hung in a slot of a host skeleton and one-shot effects that
 * remove themselves. An attacher holds a list of records and, once started, registers their start
 * and end events with the player on the same object. A start event puts a copy of the effect
 * prefab in the record's slot, and an end event replaces it with a copy of the placeholder.
 * Replaced objects are gone after the next frame, so the tests call Tick before expecting a Ref to
 * be null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnimationFixture.h"
#include "animation/DragonBoneAni.h"
#include "animation/DragonBoneEffect.h"
#include "animation/DragonBoneEffectData.h"
#include "animation/DragonEffectAddToSlot.h"
#include "platform/core/Scene.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/Armature.h"

namespace canopy::testing {
namespace {

// Keeps the prefabs in the template scene and the host in the live one, so a search by name in the
// live scene finds copies and not the prefabs themselves.
class SkeletonEffectTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Scene& templates = Resources::TemplateScene();
        // The effect's skeleton sits on a child of the template's root, as GetPartCompment allows.
        effectPrefab_ = &templates.CreateGameObject("Fire");
        GameObject& art = templates.CreateGameObject("Art", &effectPrefab_->transform());
        SkeletonFactory::Shared().BuildArmatureComponent("flash", "flash", &art);
        kongPrefab_ = &templates.CreateGameObject("Kong");
        SkeletonFactory::Shared().BuildArmatureComponent("kong", "flash", kongPrefab_);
        noSkeletonPrefab_ = &templates.CreateGameObject("Plain");

        host_ = &Display();
        player_ = &host_->gameObject().AddComponent<DragonBoneAni>();
    }
    void TearDown() override {
        // Removed by hand before the base tear-down, which clears the factory data that their
        // skeletons were built from.
        for (GameObject* o : {effectPrefab_, kongPrefab_, noSkeletonPrefab_}) {
            Object::DestroyImmediate(o);
        }
        AnimationTest::TearDown();
    }

    static std::shared_ptr<DragonBoneEffectData> Record(GameObject* prefab, std::string slot,
                                                        std::string start, std::string end) {
        auto e = std::make_shared<DragonBoneEffectData>();
        e->EffectPrefab = prefab;
        e->SlotName = std::move(slot);
        e->StartEvent = std::move(start);
        e->EndEvent = std::move(end);
        return e;
    }
    // An attacher on the host, started with these records.
    DragonEffectAddToSlot& Attacher(std::vector<std::shared_ptr<DragonBoneEffectData>> records) {
        // The records and the placeholder must be set before the Tick, in which the attacher
        // starts and registers its events. With an empty list it has removed itself by then, so
        // the returned reference must not be used.
        auto& a = host_->gameObject().AddComponent<DragonEffectAddToSlot>();
        a.EffectList = std::move(records);
        a.kong = kongPrefab_;
        Tick();
        return a;
    }
    // Hands a frame event straight to the host's player, so a test can choose the order of events
    // without playing an animation.
    void Event(const char* name) {
        EventObject e;
        e.type = EventObject::kFrameEvent;
        e.name = name;
        player_->EventCallBack(e);
    }
    Armature* InSlot(const char* slot) const { return host_->armature()->GetSlot(slot)->childArmature(); }
    // Gives null for a destroyed object as well as for one without a skeleton, so a comparison
    // with InSlot means something only if the object was checked first.
    static Armature* SkeletonOf(const Ref<GameObject>& o) {
        ArmatureComponent* d = o != nullptr ? DragonBoneEffectData::GetPartCompment(*o) : nullptr;
        return d != nullptr ? d->armature() : nullptr;
    }

    GameObject* effectPrefab_ = nullptr;
    GameObject* kongPrefab_ = nullptr;
    GameObject* noSkeletonPrefab_ = nullptr;
    ArmatureComponent* host_ = nullptr;
    DragonBoneAni* player_ = nullptr;
};

TEST_F(SkeletonEffectTest, TheHostsFrameEventsAttachSwapAndReattachTheEffect) {
    const auto fire = Record(effectPrefab_, "weapon", "fireOn", "fireOff");
    Attacher({fire});
    EXPECT_EQ(fire->DragonBoneAnimation, player_);
    EXPECT_EQ(fire->kong, kongPrefab_);

    // The host's own animation: "fireOn" at 0.1 s, "fireOff" at 0.4 s.
    player_->Play("attack");
    // Past "fireOn" but before "fireOff", so the effect is in the slot and the placeholder has not
    // been made.
    Tick(9);  // 0.17 s
    const Ref<GameObject> first = fire->ObjectAdded;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Fire") << "no (Clone)";
    EXPECT_EQ(InSlot("weapon"), SkeletonOf(first));
    EXPECT_EQ(fire->slotRoot, host_->armature()->GetSlot("weapon"));
    // It moves with the slot: drawn by the host, at the weapon.
    EXPECT_EQ(SkeletonOf(first)->parentSlot(), fire->slotRoot);

    Tick(18);  // 0.47 s
    EXPECT_EQ(first, nullptr) << "the effect is destroyed at the end event";
    EXPECT_EQ(fire->ObjectAdded, nullptr);
    const Ref<GameObject> placeholder = fire->ObjectKong;
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(InSlot("weapon"), SkeletonOf(placeholder));

    // The second round starts with the placeholder in the slot, where the first one started with
    // the slot empty.
    player_->Play("attack");
    Tick(9);
    const Ref<GameObject> second = fire->ObjectAdded;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(InSlot("weapon"), SkeletonOf(second));
    Tick();
    EXPECT_EQ(placeholder, nullptr) << "the placeholder goes when an effect takes the slot";
}

TEST_F(SkeletonEffectTest, StartTwiceReplacesTheEffectAndEndWithoutStartDoesNothing) {
    const auto fire = Record(effectPrefab_, "hand", "on", "off");
    Attacher({fire});
    // No effect is attached yet, so the end event must not create a placeholder either.
    Event("off");
    Tick();
    EXPECT_EQ(fire->ObjectKong, nullptr);
    EXPECT_EQ(InSlot("hand"), nullptr);

    Event("on");
    const Ref<GameObject> first = fire->ObjectAdded;
    // No frame runs between the two start events, so the first effect may still exist when the
    // second takes its slot.
    Event("on");
    const Ref<GameObject> second = fire->ObjectAdded;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(InSlot("hand"), SkeletonOf(second));
    // The first effect goes in this frame, and its removal must not empty the slot that now
    // belongs to the second.
    Tick();
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(InSlot("hand"), SkeletonOf(second));
}

TEST_F(SkeletonEffectTest, AnEffectWithoutASkeletonAttachesNothing) {
    const auto plain = Record(noSkeletonPrefab_, "hand", "on", "off");
    Attacher({plain});
    Event("on");
    // The prefab is copied before its skeleton is looked for, so the record stays empty although a
    // copy was made.
    EXPECT_EQ(plain->ObjectAdded, nullptr);
    EXPECT_EQ(InSlot("hand"), nullptr);
    EXPECT_NE(GameObject::Find("Plain"), nullptr) << "the copy stays in the scene";
}

TEST_F(SkeletonEffectTest, APlaceholderWithoutASkeletonStillTakesTheEffectAway) {
    const auto fire = Record(effectPrefab_, "hand", "on", "off");
    DragonEffectAddToSlot& attacher = Attacher({fire});
    attacher.kong = noSkeletonPrefab_;
    // The attacher passed its placeholder to the record when it started, so changing the
    // attacher's field alone would not reach the record.
    fire->SetKong(noSkeletonPrefab_);
    Event("on");
    const Ref<GameObject> effect = fire->ObjectAdded;
    ASSERT_NE(effect, nullptr);
    Event("off");
    // The record lets go of the effect at once, while the object itself is gone only after the
    // next frame.
    EXPECT_EQ(fire->ObjectAdded, nullptr);
    EXPECT_NE(fire->ObjectKong, nullptr);
    Tick();
    EXPECT_EQ(effect, nullptr);
}

TEST_F(SkeletonEffectTest, ACopiedAttacherHasItsOwnRecordsWithTheSameFieldsInOrder) {
    auto& attacher = GameObject::Create("attacher").AddComponent<DragonEffectAddToSlot>();
    // The empty entry in the middle checks that a copy keeps positions and does not skip nulls.
    attacher.EffectList = {Record(effectPrefab_, "hand", "on", "off"), nullptr,
                           Record(kongPrefab_, "weapon", "a", "b")};
    GameObject& copy = Object::Instantiate(attacher.gameObject());
    const auto& copied = copy.GetComponent<DragonEffectAddToSlot>()->EffectList;
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[1], nullptr);
    for (std::size_t i : {0u, 2u}) {
        SCOPED_TRACE(i);
        const DragonBoneEffectData& original = *attacher.EffectList[i];
        ASSERT_NE(copied[i], nullptr);
        // Records are held by shared_ptr, so copying the list alone would leave both attachers
        // working on the same ones.
        EXPECT_NE(copied[i].get(), &original);
        EXPECT_EQ(copied[i]->EffectPrefab, original.EffectPrefab);
        EXPECT_EQ(copied[i]->SlotName, original.SlotName);
        EXPECT_EQ(copied[i]->StartEvent, original.StartEvent);
        EXPECT_EQ(copied[i]->EndEvent, original.EndEvent);
    }
}

TEST_F(SkeletonEffectTest, ARepeatedEventNameEndsTheStartSteps) {
    const auto a = Record(effectPrefab_, "hand", "on", "off");
    const auto b = Record(effectPrefab_, "weapon", "on", "b-off");
    const auto c = Record(effectPrefab_, "body", "c-on", "c-off");
    // Must exist before the attacher starts, since the error is logged during the Tick inside
    // Attacher.
    LogCapture log;
    Attacher({a, b, c});
    EXPECT_TRUE(log.Contains("\"on\" is already registered", LogLevel::Error));
    // The one registration is the first record's; the failed one has not replaced it, so the event
    // below reaches a and not b.
    EXPECT_EQ(player_->aniEvent.count("on"), 1u);
    EXPECT_EQ(player_->aniEvent.count("b-off"), 0u) << "b failed at its start event";
    EXPECT_EQ(player_->aniEvent.count("c-on"), 0u) << "the records after it are not registered";
    Event("on");
    EXPECT_NE(a->ObjectAdded, nullptr);
    EXPECT_EQ(b->ObjectAdded, nullptr);
}

TEST_F(SkeletonEffectTest, WithoutRecordsOrAHostPlayerItRemovesItself) {
    Attacher({});
    EXPECT_EQ(host_->gameObject().GetComponent<DragonEffectAddToSlot>(), nullptr);
    EXPECT_TRUE(player_->aniEvent.empty());

    GameObject& bare = GameObject::Create("bare");
    // The records are fine here, but the object has no DragonBoneAni to register them with.
    bare.AddComponent<DragonEffectAddToSlot>().EffectList = {Record(effectPrefab_, "hand", "on", "off")};
    Tick();
    EXPECT_EQ(bare.GetComponent<DragonEffectAddToSlot>(), nullptr);
}

TEST_F(SkeletonEffectTest, RecordsOfARemovedAttacherAreNoLongerCalled) {
    // The host player keeps its registrations; the attacher and its records go.
    DragonEffectAddToSlot& attacher = Attacher({Record(effectPrefab_, "hand", "on", "off")});
    // Only a weak reference is kept, so expiry proves that the callbacks left in the host's player
    // do not keep the record alive.
    const std::weak_ptr<DragonBoneEffectData> record = attacher.EffectList.front();
    Object::DestroyImmediate(&attacher);
    EXPECT_TRUE(record.expired());
    EXPECT_EQ(player_->aniEvent.count("on"), 1u);
    // The registration is still called, but with its record gone it creates no object and leaves
    // the slot empty.
    Event("on");
    EXPECT_EQ(GameObject::Find("Fire"), nullptr);
    EXPECT_EQ(InSlot("hand"), nullptr);
}

TEST_F(SkeletonEffectTest, AOneShotEffectRemovesItselfWhenItsAnimationCompletes) {
    ArmatureComponent& once = Display("flash", "flash");
    once.gameObject().AddComponent<DragonBoneEffect>();
    const Ref<GameObject> onceObject = once.gameObject();
    // "play" has a stored count of 1 and lasts 0.3 s, so it is still running after 15 frames and
    // over after 20.
    once.animation().Play("play", -1);

    ArmatureComponent& endless = Display("flash", "flash");
    auto& endlessEffect = endless.gameObject().AddComponent<DragonBoneEffect>();
    EXPECT_EQ(endlessEffect.mArmature, &endless);
    const Ref<GameObject> endlessObject = endless.gameObject();
    endless.animation().Play("loop", -1);

    Tick(15);  // 0.25 s
    EXPECT_NE(onceObject, nullptr);
    Tick(5);
    EXPECT_EQ(onceObject, nullptr);
    // Together with the 20 frames above this is 2.33 s, more than seven rounds of the 0.3 s loop.
    Tick(120);
    EXPECT_NE(endlessObject, nullptr) << "an endless animation never completes";

    // An effect component removed before the end no longer answers it.
    ArmatureComponent& kept = Display("flash", "flash");
    // Added and removed at once, so the display plays with no effect component to answer its
    // completion.
    Object::DestroyImmediate(&kept.gameObject().AddComponent<DragonBoneEffect>());
    const Ref<GameObject> keptObject = kept.gameObject();
    kept.animation().Play("play", -1);
    // Half a second is well past the 0.3 s end, so the object had its chance to be removed.
    Tick(30);
    EXPECT_NE(keptObject, nullptr);
}

}  // namespace
}  // namespace canopy::testing
