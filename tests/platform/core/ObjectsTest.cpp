// Handles, destruction, hierarchy lookups, copies of templates and scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Recorder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::EngineTest;
using testing::Journal;
using testing::Recorder;

class ObjectsTest : public EngineTest {
protected:
    Journal journal;
};

TEST_F(ObjectsTest, DestroyedObjectReadsPresentUntilTheFrameEndsThenNone) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    auto& r = child.AddComponent<Recorder>();
    r.journal = &journal;
    Ref<GameObject> parentRef = &parent;
    Ref<GameObject> childRef = &child;
    Ref<Recorder> componentRef = &r;
    EXPECT_TRUE(parentRef && childRef && componentRef);

    // Destroys its victim in the middle of a frame and notes at once whether the handle still
    // reads as present. After that frame the handle is none, so the guard in Update stops a second
    // Destroy.
    struct DestroyInUpdate : Behaviour {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (victim) {
                Object::Destroy(victim.get());
                sawAliveAfterDestroy = victim != nullptr;
            }
        }
    };
    auto& killer = GameObject::Create("killer").AddComponent<DestroyInUpdate>();
    Tick();  // killer starts; victim not yet set
    EXPECT_NE(parentRef, nullptr);
    killer.victim = parentRef;
    Tick();
    EXPECT_TRUE(killer.sawAliveAfterDestroy);
    // Only the parent was destroyed; its child and the child's component go with it.
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(componentRef, nullptr);
    EXPECT_EQ(journal.Count("r.OnDisable"), 1);
    EXPECT_EQ(journal.Count("r.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    // Comparing a dead handle with null is allowed, but reaching through one throws.
    EXPECT_THROW((void)componentRef->tag, MissingReferenceError);
}

TEST_F(ObjectsTest, DestroyImmediateAndDelayedDestroy) {
    GameObject& a = GameObject::Create("a");
    Ref<GameObject> ra = &a;
    // No frame runs here: this form removes the object before it returns.
    Object::DestroyImmediate(a);
    EXPECT_EQ(ra, nullptr);

    GameObject& b = GameObject::Create("b");
    Ref<GameObject> rb = &b;
    Object::Destroy(b, 0.1f);
    Tick(5, 0.02f);  // 0.1 s reached on the fifth frame
    EXPECT_EQ(rb, nullptr);

    GameObject& c = GameObject::Create("c");
    Ref<GameObject> rc = &c;
    // Same delay as b, but four frames reach only 0.08 s, so the object must still be there.
    Object::Destroy(c, 0.1f);
    Tick(4, 0.02f);
    EXPECT_NE(rc, nullptr);
}

TEST_F(ObjectsTest, HandleToAReusedSlotStaysNone) {
    Ref<GameObject> old = &GameObject::Create("old");
    Object::DestroyImmediate(old.get());
    // New objects take the freed slot with a new generation.
    for (int i = 0; i < 4; ++i) {
        GameObject::Create("new" + std::to_string(i));
    }
    // A handle that kept only the slot would now name one of the new objects; the generation,
    // which changed with reuse, tells them apart.
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(ObjectsTest, DestroyingAComponentLeavesTheObject) {
    GameObject& go = GameObject::Create("go");
    auto& r = go.AddComponent<Recorder>();
    r.journal = &journal;
    Ref<Recorder> ref = &r;
    // Called between frames, so the removal waits for the end of the next one; that frame still
    // runs Update before OnDestroy.
    Object::Destroy(r);
    EXPECT_NE(ref, nullptr);
    Tick();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.Count("r.OnDestroy"), 1);
    EXPECT_EQ(journal.Count("r.Update"), 1);  // it still had its last frame
}

TEST_F(ObjectsTest, FindByNamePathAndChild) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& panel = GameObject::Create("Panel", &canvas.transform());
    GameObject& button = GameObject::Create("Button", &panel.transform());
    GameObject& hidden = GameObject::Create("Hidden", &canvas.transform());
    // Hides it from GameObject::Find, which looks at active objects only, though the same name is
    // found through the parent's transform below.
    hidden.SetActive(false);

    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A bare name matches at any depth, while a path with a slash starts at a root object:
    // Panel/Button finds nothing because Panel lies under Canvas.
    const Case cases[] = {{"Canvas", &canvas},         {"Button", &button},
                          {"Canvas/Panel", &panel},    {"Canvas/Panel/Button", &button},
                          {"Canvas/Missing", nullptr}, {"Hidden", nullptr},
                          {"Panel/Button", nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
    }
    // Transform lookups see inactive children too.
    EXPECT_EQ(canvas.transform().Find("Hidden"), &hidden.transform());
    // Here the path starts at the transform's own children, and a bare name goes no deeper: Button
    // is a grandchild of the canvas, so on its own it is not found.
    EXPECT_EQ(canvas.transform().Find("Panel/Button"), &button.transform());
    EXPECT_EQ(canvas.transform().Find("Button"), nullptr);
    EXPECT_EQ(button.GetComponentInParent<Transform>(), &button.transform());
}

TEST_F(ObjectsTest, WorldPositionThroughParentsAndReparenting) {
    GameObject& root = GameObject::Create("root");
    root.transform().SetLocalPosition({1, 2, 0});
    root.transform().SetLocalEulerAngles({0, 0, 90});
    root.transform().SetLocalScale({2, 2, 1});
    GameObject& child = GameObject::Create("child", &root.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then offset: (1,0,0) doubles to (2,0,0), a turn of 90 degrees about z
    // makes it (0,2,0), and adding the root's (1,2,0) gives (1,4,0).
    const Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    child.transform().SetPosition({5, 5, 0});
    EXPECT_NEAR(child.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-5);

    child.transform().SetParent(nullptr);  // keeps the world pose
    // Without a parent, local and world values are the same, so the child must now carry the
    // position 5, the 90 degree turn and the scale 2 that came from the root.
    EXPECT_NEAR(child.transform().localPosition().x, 5, 1e-5);
    EXPECT_NEAR(child.transform().localEulerAngles().z, 90, 1e-4);
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-5);
    EXPECT_EQ(child.transform().parent(), nullptr);
    EXPECT_EQ(root.transform().childCount(), 0u);
}

TEST_F(ObjectsTest, AComponentBelongsToOneObjectAndOnlyAddedOnesCopy) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    auto& r = a.AddComponent<Recorder>();
    EXPECT_THROW(r.BindTo(b), std::logic_error);
    EXPECT_EQ(&r.gameObject(), &a);
    // The transform comes with its object, not through AddComponent.
    EXPECT_THROW((void)a.transform().Clone(), std::logic_error);
    // The clone has the same type but belongs to no object until something binds it.
    std::unique_ptr<Component> copy = r.Clone();
    ASSERT_NE(dynamic_cast<Recorder*>(copy.get()), nullptr);
    EXPECT_EQ(copy->gameObjectOrNull(), nullptr);
    EXPECT_NE(copy->Clone(), nullptr);  // a copy copies as its original did
}

struct Counter : Behaviour {
    int value = 0;
    std::vector<int> items;
    Ref<GameObject> target;  // points into its own tree in the template
};

TEST_F(ObjectsTest, InstantiateDeepCopiesWithCloneSuffixAndRemapsInnerReferences) {
    // Objects made in this separate scene stay inactive in the hierarchy, so they can be copied
    // from without their own components running.
    Scene templates("Templates");
    GameObject& prefab = templates.CreateGameObject("Arrow");
    GameObject& tip = templates.CreateGameObject("Tip", &prefab.transform());
    auto& counter = prefab.AddComponent<Counter>();
    counter.value = 7;
    counter.items = {1, 2};
    counter.target = &tip;
    tip.transform().SetLocalPosition({0.5f, 0, 0});
    EXPECT_FALSE(prefab.activeInHierarchy());  // templates never go live

    GameObject& copy = Object::Instantiate(prefab);
    EXPECT_EQ(copy.name, "Arrow(Clone)");
    EXPECT_TRUE(copy.activeInHierarchy());
    auto* copied = copy.GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &counter);
    EXPECT_EQ(copied->value, 7);
    // Changing the copy must leave the template alone; a shared vector would show three items
    // there.
    copied->value = 9;
    copied->items.push_back(3);
    EXPECT_EQ(counter.value, 7);
    EXPECT_EQ(counter.items.size(), 2u);
    // The reference is remapped only where the component asks; by default it still names the template.
    EXPECT_EQ(copied->target.get(), &tip);
    Transform* copiedTip = copy.transform().Find("Tip");
    ASSERT_NE(copiedTip, nullptr);
    EXPECT_EQ(copiedTip->gameObject().name, "Tip");
    EXPECT_FLOAT_EQ(copiedTip->localPosition().x, 0.5f);

    GameObject& second = Object::Instantiate(prefab);
    EXPECT_NE(&second, &copy);
    // Each copy takes its name from the template, which keeps its own, so the suffix does not pile
    // up.
    EXPECT_EQ(second.name, "Arrow(Clone)");
}

struct Linked : Behaviour {
    Ref<GameObject> inner;
    Ref<GameObject> outer;
    // Remap swaps a handle into the copied tree for its counterpart there and returns others
    // unchanged, so both can go through it without asking which kind they are.
    void OnCloned(const CloneMap& map) override {
        inner = map.Remap(inner);
        outer = map.Remap(outer);
    }
};

TEST_F(ObjectsTest, ComponentsRemapReferencesIntoTheCopiedTree) {
    Scene templates("Templates");
    GameObject& prefab = templates.CreateGameObject("P");
    GameObject& inner = templates.CreateGameObject("Inner", &prefab.transform());
    GameObject& outside = GameObject::Create("Outside");
    auto& link = prefab.AddComponent<Linked>();
    link.inner = &inner;
    link.outer = &outside;
    GameObject& copy = Object::Instantiate(prefab);
    auto* copied = copy.GetComponent<Linked>();
    EXPECT_EQ(copied->inner.get(), &copy.transform().Find("Inner")->gameObject());
    EXPECT_EQ(copied->outer.get(), &outside);
}

TEST_F(ObjectsTest, InstantiatedCopyRunsItsLifecycleUnderAParent) {
    Scene templates("Templates");
    GameObject& prefab = templates.CreateGameObject("P");
    // The template is not live, so adding this writes no entries. Its journal pointer is copied
    // with the component, and must be in place before the copy's Awake, which Instantiate runs.
    prefab.AddComponent<Recorder>().journal = &journal;
    GameObject& holder = GameObject::Create("holder");
    GameObject& copy = Object::Instantiate(prefab, &holder.transform());
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Tick();
    EXPECT_EQ(journal.Count("r.Start"), 1);
}

TEST_F(ObjectsTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    engine().RegisterScene("Game", [](Scene& scene) { scene.CreateGameObject("Main Camera"); });
    GameObject& keeper = GameObject::Create("Keeper");
    auto& r = keeper.AddComponent<Recorder>();
    r.journal = &journal;
    Object::DontDestroyOnLoad(keeper);
    Ref<GameObject> gone = &GameObject::Create("Gone");

    engine().LoadScene("Game");
    EXPECT_NE(gone, nullptr);  // loads happen at the end of the frame
    Tick();
    EXPECT_EQ(gone, nullptr);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // The keeper's component comes through without being destroyed; a rebuilt object of the same
    // name would pass the Find above but fail here.
    EXPECT_EQ(journal.Count("r.OnDestroy"), 0);
    EXPECT_EQ(engine().activeScene().name(), "Game");
    // An unknown name is refused at the call itself, not at the end of the frame.
    EXPECT_THROW(engine().LoadScene("Nope"), std::invalid_argument);
}

}  // namespace
}  // namespace canopy
