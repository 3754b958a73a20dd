/*
 * Runs the object helpers inside a small test engine: copying scene objects, keeping maps and
 * lists of objects at a wanted size, setting images and texts by path, handling components, and
 * making a singleton. The fixture registers the template "Test/Slot" that creation by path draws
 * on, and clears it after each test. Destruction waits for the end of the frame while the engine
 * plays, so a test calls Tick() before it expects a Ref to a destroyed object to equal null. The
 * last two tests are plain TESTs that run without this engine fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "objects/CompmentHelper.h"
#include "objects/ListFastSetHelper.h"
#include "objects/ObjectManagerHelper.h"
#include "objects/SceneObjectFastSetHelper.h"
#include "objects/Singleton.h"
#include "objects/TextHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"
#include "util/HPData.h"

namespace canopy {
namespace {

class ObjectHelpersTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder names the root "Slot", so a test can recognise an object made from this
        // template by its name.
        Resources::RegisterTemplate("Test/Slot", [](GameObject& root) { root.name = "Slot"; });
    }
    // Undoes SetUp in reverse: templates are static state, so they are dropped before the engine
    // goes and do not reach the next test.
    void TearDown() override {
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }
};

TEST_F(ObjectHelpersTest, CopiesBearTheTemplateNameAndPlacement) {
    Scene templates("T");
    GameObject& arrow = templates.CreateGameObject("Arrow(Clone)");
    arrow.name = "Arrow";
    arrow.transform().SetLocalPosition({1, 0, 0});
    arrow.SetActive(false);
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});

    // The copy takes the template's current name with nothing added, and comes out active although
    // the template was switched off above.
    GameObject& plain = ObjectManagerHelper::CreateSceneObject(arrow);
    EXPECT_EQ(plain.name, "Arrow");
    EXPECT_TRUE(plain.activeSelf());

    // Keeping the local x of 1 under a parent at x 10 gives a world x of 11. With true, the world
    // x stays 1, so the local x has to become 1 - 10 = -9.
    GameObject& local = ObjectManagerHelper::CreateSceneObject(arrow, &parent.transform(), false);
    EXPECT_FLOAT_EQ(local.transform().position().x, 11);  // local placement kept
    GameObject& world = ObjectManagerHelper::CreateSceneObject(arrow, &parent.transform(), true);
    EXPECT_FLOAT_EQ(world.transform().position().x, 1);  // world placement kept
    EXPECT_EQ(world.transform().parent(), &parent.transform());

    GameObject& byPath = ObjectManagerHelper::CreateSceneObject("Test/Slot");
    EXPECT_EQ(byPath.name, "Slot");
}

// Notes where its object stands when it wakes and is enabled.
class WakeProbe final : public Behaviour {
public:
    // Points at the test's own list and does not own it. A copied probe carries the same pointer,
    // which is how a copy can write its note as early as Awake.
    std::vector<std::string>* notes = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }

private:
    void Note(const char* step) {
        if (notes == nullptr) {
            return;  // the original wakes in AddComponent, before it is given the list
        }
        const Transform* parent = transform().parent();
        // The cast to int drops the fraction, so x 1.0 is noted as "1" and the expected strings
        // stay short.
        notes->push_back(std::string(step) + " under " + (parent ? parent->gameObject().name : "the root") +
                         " at x " + std::to_string(static_cast<int>(transform().position().x)));
    }
};

TEST_F(ObjectHelpersTest, ACopyKeepingItsWorldPlacementWakesUnderItsParentAndOnlyWhenThatIsActive) {
    std::vector<std::string> notes;
    GameObject& original = GameObject::Create("Probe");  // a live, active object, not a template
    original.transform().SetPosition({1, 0, 0});
    original.AddComponent<WakeProbe>().notes = &notes;
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    notes.clear();

    // The copy must be parented and placed before it wakes. Woken first and moved later, it would
    // note "under the root"; woken with its local placement still in force, it would note x 10 + 1
    // = 11.
    GameObject& copy = ObjectManagerHelper::CreateSceneObject(original, &parent.transform(), true);
    EXPECT_EQ(notes, (std::vector<std::string>{"Awake under parent at x 1", "OnEnable under parent at x 1"}));
    EXPECT_FLOAT_EQ(copy.transform().position().x, 1);

    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    notes.clear();
    // The copy is active in itself, but its parent is not, so both Awake and OnEnable are held
    // back until the parent is switched on.
    GameObject& waiting = ObjectManagerHelper::CreateSceneObject(original, &hidden.transform(), true);
    EXPECT_TRUE(notes.empty()) << "nothing wakes under an inactive parent";
    EXPECT_TRUE(waiting.activeSelf());
    EXPECT_FALSE(waiting.activeInHierarchy());
    hidden.SetActive(true);
    EXPECT_EQ(notes, (std::vector<std::string>{"Awake under hidden at x 1", "OnEnable under hidden at x 1"}));
}

TEST_F(ObjectHelpersTest, DictionariesFollowTheIndexRange) {
    ObjectManagerHelper::ObjectDic dic;
    Ref<GameObject> three = &GameObject::Create("three");
    dic[3] = three;
    // Both ends of the range count: 2 to 4 asks for three keys, 3 is there already, so only 2 and
    // 4 are made.
    ObjectManagerHelper::AddNewObjectToDic("Test/Slot", &dic, 2, 4);
    ASSERT_EQ(dic.size(), 3u);
    EXPECT_EQ(dic[3], three);  // kept, not replaced
    EXPECT_EQ(dic[2]->name, "Slot");

    ObjectManagerHelper::ObjectDic wide;
    // A second set of references, by which the test can still see the objects after the map has
    // let go of them. Index i holds the object of key i + 1.
    std::vector<Ref<GameObject>> made;
    for (int k = 1; k <= 5; ++k) {
        made.emplace_back(&GameObject::Create("k" + std::to_string(k)));
        wide[k] = made.back();
    }
    // The range names what stays: of keys 1 to 5, the entries 2, 3 and 4 are kept, while 1 and 5
    // leave the map and their objects are destroyed.
    ObjectManagerHelper::ClearObjectInDicWithoutIndex(&wide, 2, 4);
    EXPECT_EQ(wide.size(), 3u);
    // count() looks without changing the map; operator[] would insert an empty entry for a key
    // that is gone.
    EXPECT_EQ(wide.count(1) + wide.count(5), 0u);
    Tick();
    EXPECT_EQ(made[0], nullptr);
    EXPECT_EQ(made[4], nullptr);
    EXPECT_NE(made[2], nullptr);

    ObjectManagerHelper::ClearObjectDic(&wide);
    Tick();
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(made[2], nullptr);
    ObjectManagerHelper::AddNewObjectToDic("Test/Slot", nullptr, 0, 3);  // absent map: nothing
}

TEST_F(ObjectHelpersTest, SetToCountGrowsThenShowsExactlyTheFirstCount) {
    GameObject& parent = GameObject::Create("list");
    std::vector<Ref<GameObject>> slots;
    // The return value holds just the objects made by this call, not the whole list, so five come
    // back for an empty list.
    auto made = ListFastSetHelper::SetToCount(slots, 5, "Test/Slot", &parent.transform());
    EXPECT_EQ(made.size(), 5u);
    // Shrinking destroys nothing: slots 3 and 4 stay in the list, switched off, ready for a later
    // call.
    made = ListFastSetHelper::SetToCount(slots, 3, "Test/Slot", &parent.transform());
    EXPECT_TRUE(made.empty());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->activeSelf(), i < 3) << i;
    }
    // Five slots exist, so two are made to reach seven, and the hidden ones, slot 4 among them,
    // are shown again.
    made = ListFastSetHelper::SetToCount(slots, 7, "Test/Slot", &parent.transform());
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(slots.size(), 7u);
    EXPECT_EQ(parent.transform().childCount(), 7u);
    EXPECT_TRUE(slots[4]->activeSelf());
}

TEST_F(ObjectHelpersTest, FastSettersReachObjectsByPathAndSkipWhatIsAbsent) {
    GameObject& root = GameObject::Create("root");
    GameObject& bar = GameObject::Create("Bar", &GameObject::Create("Panel", &root.transform()).transform());
    auto& image = bar.AddComponent<Image>();
    auto& label = GameObject::Create("Label", &root.transform()).AddComponent<Text>();

    SceneObjectFastSetHelper::SetImageRate(&root.transform(), "Panel/Bar", 0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    // The bar shows current over maximum health: 3 / 4 = 0.75.
    HPData hp;
    hp.SetHPMax(4);
    hp.HP = 3;
    SceneObjectFastSetHelper::SetHP(&root.transform(), "Panel/Bar", hp);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    SceneObjectFastSetHelper::SetText(&root.transform(), "Label", "Level 3");
    EXPECT_EQ(label.text(), "Level 3");
    SceneObjectFastSetHelper::SetActive(&root.transform(), "Panel", false);
    EXPECT_FALSE(bar.activeInHierarchy());

    // Nothing found, nothing changed; no root, nothing at all.
    SceneObjectFastSetHelper::SetText(&root.transform(), "Missing", "x");
    SceneObjectFastSetHelper::SetText(nullptr, "Label", "x");
    SceneObjectFastSetHelper::SetImageRate(&root.transform(), "Label", 0.9f);  // no image there
    EXPECT_EQ(label.text(), "Level 3");
    // Panel was switched off above, so this also shows that the path lookup reaches inactive
    // objects.
    EXPECT_EQ(SceneObjectFastSetHelper::FindSceneObject(&root.transform(), "Panel/Bar"), &bar);

    TextHelper::ChangeText(&label.gameObject(), std::string("Best 9"));
    // An absent text means "leave it as it is", which differs from an empty string; the label
    // still reads "Best 9" afterwards.
    TextHelper::ChangeText(&label.gameObject(), std::nullopt);
    TextHelper::ChangeText(nullptr, std::string("x"));
    EXPECT_EQ(label.text(), "Best 9");

    GameObject& moved = GameObject::Create("moved");
    moved.transform().SetPosition({3, 3, 0});
    // The object moves to its new parent's origin: its world position of (3, 3, 0) is given up for
    // a local position of zero.
    SceneObjectFastSetHelper::SetParent(moved.transform(), &bar.transform());
    EXPECT_EQ(moved.transform().parent(), &bar.transform());
    EXPECT_EQ(moved.transform().localPosition(), Vector3(0, 0, 0));
}

TEST_F(ObjectHelpersTest, ComponentChores) {
    GameObject& o = GameObject::Create("o");
    Text& first = CompmentHelper::GetOrAddCompment<Text>(o);
    EXPECT_EQ(&CompmentHelper::GetOrAddCompmentToObject<Text>(o.transform()), &first);
    EXPECT_EQ(o.GetComponents<Text>().size(), 1u);
    CompmentHelper::RemoveCompmentToObject<Text>(o.transform());
    Tick();
    EXPECT_EQ(o.GetComponent<Text>(), nullptr);

    GameObject& child = GameObject::Create("c", &o.transform());
    child.AddComponent<Image>();
    EXPECT_NE(CompmentHelper::SaveGetCompment<Image>(&o.transform(), "c"), nullptr);
    EXPECT_EQ(CompmentHelper::SaveGetCompment<Image>(&o.transform(), "nope"), nullptr);

    for (int i = 0; i < 3; ++i) {
        GameObject::Create("extra", &o.transform());
    }
    // Taken before the removal, because the parent can no longer lead to the child afterwards.
    Ref<GameObject> c = &child;
    CompmentHelper::RemoveAllChildren(o.transform());
    // Detaching happens at once and destruction later, so code in the same frame already sees a
    // childless parent while the child itself still exists.
    EXPECT_EQ(o.transform().childCount(), 0u);
    ASSERT_NE(c, nullptr) << "while playing, destroyed at the end of the frame";
    EXPECT_EQ(c->transform().parent(), nullptr);
    Tick();
    EXPECT_EQ(c, nullptr);
}

TEST(RemoveAllChildrenTest, OutsidePlayTheChildrenGoAtOnce) {
    // The immediate path is taken only without a running engine, so the test stops here if an
    // earlier one left its engine behind.
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    Scene scene("editing");
    GameObject& root = scene.CreateGameObject("root");
    const Ref<GameObject> first = &scene.CreateGameObject("a", &root.transform());
    scene.CreateGameObject("b", &root.transform());
    CompmentHelper::RemoveAllChildren(root.transform());
    EXPECT_EQ(root.transform().childCount(), 0u);
    // No Tick() comes before this check: the reference must be null as soon as the call returns.
    EXPECT_EQ(first, nullptr);
}

// The counters are static so that they can be read without an instance, and atomic because two
// threads would be in the constructor together if the singleton did not hold one back.
struct Counted : InitAbleObject {
    static inline std::atomic<int> constructed{0};
    static inline std::atomic<int> inits{0};
    Counted() {
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widen the race window
    }
    void Init() override { ++inits; }
};

TEST(SingletonTest, FirstAccessFromTwoThreadsMakesAndInitialisesOne) {
    // Each thread writes its own slot and the test reads them after both joins, so the array needs
    // no lock.
    Counted* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = &Singleton<Counted>::Instance(); });
    std::thread b([&] { seen[1] = &Singleton<Counted>::Instance(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(&Singleton<Counted>::Instance(), seen[0]);
    EXPECT_EQ(Counted::constructed.load(), 1);
    EXPECT_EQ(Counted::inits.load(), 1);
}

}  // namespace
}  // namespace canopy
