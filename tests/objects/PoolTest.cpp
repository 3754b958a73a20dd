/*
 * Checks two object pools that keep released objects in lists by key and hand them out again in
 * the order of release. ObjMap reuses objects registered with it: an ObjMapData marker on the
 * object records its key and pool, release hides it, and a take shows it again. PrefabObjMap is
 * keyed by template path and builds a new instance when its list is empty. PrefabPathConfig puts
 * one shared PrefabObjMap behind static calls and can mark an object with its path, so that it can
 * be released without naming the path.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "objects/ObjMap.h"
#include "objects/ObjMapData.h"
#include "objects/PrefabObjMap.h"
#include "objects/PrefabPathConfig.h"
#include "objects/PrefabPathData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// gtest builds a new fixture for each test, so pool starts out empty every time.
class ObjMapTest : public testing::EngineTest {
protected:
    // Creates an object and registers it under key. The object stays in use: it cannot be taken
    // from the pool until it has been released once.
    GameObject& Managed(ObjMap& pool, const std::string& key, std::string name) {
        GameObject& o = GameObject::Create(std::move(name));
        pool.SetObjectManagedByMap(key, o);
        return o;
    }
    ObjMap pool;
};

// Asking for a key creates its list, so a failed take still changes objDic. Code that counts keys
// must expect empty lists.
TEST_F(ObjMapTest, AnUnknownKeyAnswersNoneAndLeavesAnEmptyList) {
    EXPECT_EQ(pool.GetFreeAObject("bullet"), nullptr);
    ASSERT_EQ(pool.objDic.count("bullet"), 1u);
    EXPECT_TRUE(pool.objDic.at("bullet").empty());
}

TEST_F(ObjMapTest, ReleasedObjectsWaitInactiveAndComeBackFirstInFirstOut) {
    GameObject& a = Managed(pool, "fx", "A");
    GameObject& b = Managed(pool, "fx", "B");
    EXPECT_TRUE(pool.GetList("fx").empty()) << "registering does not free an object";

    pool.SetFreeAObject(a);
    // Releasing through the marker must end in the same list as releasing through the pool, here
    // in second place.
    b.GetComponent<ObjMapData>()->setFree();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());

    GameObject* first = pool.GetFreeAObject("fx");
    GameObject* second = pool.GetFreeAObject("fx");
    EXPECT_EQ(first, &a);
    EXPECT_EQ(second, &b);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeInHierarchy());
    // Objects in use are not listed, so once both are out the pool has nothing to give and creates
    // nothing itself.
    EXPECT_EQ(pool.GetFreeAObject("fx"), nullptr);
}

// Release does not look for the object in the list, so two releases allow two takes of the same
// object. Callers that need a single holder must release once per take.
TEST_F(ObjMapTest, ADoubleReleaseListsTheObjectTwice) {
    GameObject& a = Managed(pool, "fx", "A");
    pool.SetFreeAObject(a);
    pool.SetFreeAObject(a);
    EXPECT_EQ(pool.GetFreeAObject("fx"), &a);
    EXPECT_EQ(pool.GetFreeAObject("fx"), &a);
    EXPECT_EQ(pool.GetFreeAObject("fx"), nullptr);
}

// Without a marker there is no key to file the object under, so the release does nothing: the
// object is not hidden and no list is created.
TEST_F(ObjMapTest, AnObjectWithoutMarkerIsNotPooled) {
    GameObject& loose = GameObject::Create("loose");
    pool.SetFreeAObject(loose);
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_TRUE(pool.objDic.empty());
}

TEST_F(ObjMapTest, TheMarkerNamesTheLastRegistrationAndSetFreeUsesItsOwnPool) {
    ObjMap other;
    GameObject& a = Managed(pool, "old", "A");
    other.SetObjectManagedByMap("new", a);
    const auto* marker = a.GetComponent<ObjMapData>();
    // Registering again rewrites the marker already there, so key and map cannot disagree between
    // two markers.
    EXPECT_EQ(a.GetComponents<ObjMapData>().size(), 1u);
    EXPECT_EQ(marker->key, "new");
    EXPECT_EQ(marker->map, &other);

    // Released through `pool`: `pool`'s list under the recorded key.
    pool.SetFreeAObject(a);
    // The pool comes from the call and the key from the marker, so pool gets a list "new" although
    // it registered the object as "old".
    EXPECT_EQ(pool.GetList("new").size(), 1u);
    EXPECT_TRUE(other.GetList("new").empty());
    EXPECT_EQ(pool.GetFreeAObject("new"), &a);

    // setFree on the marker goes to the recorded pool.
    a.GetComponent<ObjMapData>()->setFree();
    // The take above emptied pool's list, so finding the object here shows that setFree went by
    // the marker's map.
    EXPECT_EQ(other.GetFreeAObject("new"), &a);
}

TEST_F(ObjMapTest, AnObjectDestroyedWhileWaitingIsSkipped) {
    GameObject& a = Managed(pool, "fx", "A");
    GameObject& b = Managed(pool, "fx", "B");
    pool.SetFreeAObject(a);
    pool.SetFreeAObject(b);
    // The list still has an entry for the destroyed object at its head. The take must drop it and
    // go on to B in the same call, not return none. The reference a must not be used from here on.
    Object::DestroyImmediate(a);
    EXPECT_EQ(pool.GetFreeAObject("fx"), &b);
}

// The inner block ends the life of two pools while both objects live on: shortLived still has its
// marker, but moved has handed its own over.
TEST_F(ObjMapTest, AMarkerOutlivingItsPoolReadsNoneAndAMovedPoolTakesItsMarkersAlong) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    {
        ObjMap shortLived;
        shortLived.SetObjectManagedByMap("fx", a);
        ObjMap moved;
        moved.SetObjectManagedByMap("fx", b);
        // The marker must follow to the new address, since moved is destroyed at the end of this
        // block.
        pool = std::move(moved);
        EXPECT_EQ(b.GetComponent<ObjMapData>()->map, &pool);
    }
    auto* marker = a.GetComponent<ObjMapData>();
    EXPECT_EQ(marker->map, nullptr) << "its pool is gone";
    EXPECT_FALSE(marker->map);
    EXPECT_TRUE(b.GetComponent<ObjMapData>()->map);
    marker->setFree();  // nothing to release into; AddressSanitizer reports a write into the dead pool
    // Release would have hidden the object, so still being active shows that setFree did nothing.
    EXPECT_TRUE(a.activeSelf());

    b.GetComponent<ObjMapData>()->setFree();
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(pool.GetFreeAObject("fx"), &b);
}

class PrefabPoolTest : public testing::EngineTest {
protected:
    // The base class goes first, and TearDown runs in the opposite order, so the templates are
    // cleared before the base tears down its own state.
    void SetUp() override {
        EngineTest::SetUp();
        // A unique path per test: the shared pool lives for the whole process.
        path_ = std::string("Test/Pool/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The builder adds a child named "Tip", by which a test can tell a real instance from an
        // empty object.
        Resources::RegisterTemplate(path_, [](GameObject& root) {
            Resources::TemplateScene().CreateGameObject("Tip", &root.transform());
        });
    }
    void TearDown() override {
        Resources::ClearTemplates();
        EngineTest::TearDown();
    }
    std::string path_;
};

TEST_F(PrefabPoolTest, AnEmptyPoolMakesFreshInstancesNamedAsTheTemplate) {
    PrefabObjMap pool;
    GameObject& a = pool.GetFreeAObject(path_);
    GameObject& b = pool.GetFreeAObject(path_);
    EXPECT_NE(&a, &b);
    // The name is the part of the path after the last slash, with no suffix for copies.
    EXPECT_EQ(a.name, path_.substr(path_.rfind('/') + 1));
    EXPECT_NE(a.transform().Find("Tip"), nullptr);
    EXPECT_TRUE(a.activeInHierarchy());
    // The pool does not remember what it hands out, so an object comes back only if the caller
    // releases it under its path.
    EXPECT_TRUE(pool.GetList(path_).empty()) << "fresh instances are not recorded";
}

TEST_F(PrefabPoolTest, ReleaseKeepsTheObjectAsItIsAndTakesAreFirstInFirstOut) {
    PrefabObjMap pool;
    GameObject& a = pool.GetFreeAObject(path_);
    GameObject& b = pool.GetFreeAObject(path_);
    pool.SetFreeAObject(path_, a);
    pool.SetFreeAObject(path_, b);
    EXPECT_TRUE(a.activeSelf()) << "the template pool does not hide what it holds";
    EXPECT_EQ(&pool.GetFreeAObject(path_), &a);
    EXPECT_EQ(&pool.GetFreeAObject(path_), &b);

    // Hidden by the caller, not by the release; the take must still return it active.
    b.SetActive(false);
    pool.SetFreeAObject(path_, b);
    GameObject& again = pool.GetFreeAObject(path_);
    EXPECT_EQ(&again, &b);
    EXPECT_TRUE(again.activeSelf());
}

// The second argument of GetObject decides whether the object is marked. SetFreeObject with the
// object alone depends on that mark and otherwise leaves the pool as it was; with a path it needs
// none.
TEST_F(PrefabPoolTest, MarkedObjectsGoBackByThemselvesAndUnmarkedOnesOnlyByPath) {
    GameObject& unmarked = PrefabPathConfig::GetObject(path_, false);
    EXPECT_EQ(unmarked.GetComponent<PrefabPathData>(), nullptr);
    PrefabPathConfig::SetFreeObject(unmarked);
    EXPECT_TRUE(PrefabPathConfig::objMap().GetList(path_).empty());
    PrefabPathConfig::SetFreeObject(path_, unmarked);
    EXPECT_EQ(PrefabPathConfig::objMap().GetList(path_).size(), 1u);

    // Reused from the pool and marked on the way out.
    GameObject& marked = PrefabPathConfig::GetObject(path_, true);
    // The same object that was released by path, so marking also works on a reused object and not
    // just on a new one.
    EXPECT_EQ(&marked, &unmarked);
    ASSERT_NE(marked.GetComponent<PrefabPathData>(), nullptr);
    EXPECT_EQ(marked.GetComponent<PrefabPathData>()->prefabPath, path_);
    PrefabPathConfig::SetFreeObject(marked);
    EXPECT_EQ(&PrefabPathConfig::GetObject(path_, true), &marked);
    // Taking a marked object again with true must not add a second marker.
    EXPECT_EQ(marked.GetComponents<PrefabPathData>().size(), 1u);
}

TEST_F(PrefabPoolTest, CreateNeverTouchesThePool) {
    GameObject& pooled = PrefabPathConfig::GetObject(path_, true);
    // An object has to be waiting under this path, or the test could not tell Create from a take
    // that found the list empty.
    PrefabPathConfig::SetFreeObject(pooled);
    GameObject& a = PrefabPathConfig::Create(path_);
    GameObject& b = PrefabPathConfig::Create(path_);
    EXPECT_NE(&a, &b);
    EXPECT_NE(&a, &pooled);
    // Create adds no marker, so such an object goes into the pool only when released with its
    // path.
    EXPECT_EQ(a.GetComponent<PrefabPathData>(), nullptr);
    EXPECT_EQ(PrefabPathConfig::objMap().GetList(path_).size(), 1u);
}

TEST_F(PrefabPoolTest, APathWithoutTemplateIsAnError) {
    PrefabObjMap pool;
    // This take returns a reference and so has no way to answer none, unlike ObjMap, whose pointer
    // can be null. An empty list and no template therefore end in an exception.
    EXPECT_THROW(pool.GetFreeAObject("Test/Pool/NoSuchTemplate"), std::runtime_error);
    EXPECT_THROW(PrefabPathConfig::Create("Test/Pool/NoSuchTemplate"), std::runtime_error);
}

}  // namespace
}  // namespace canopy
