/*
 * Sets up a scene in which forest code can run against measured templates. SetUp starts the engine
 * and then the process state, and loads default level ranges; MakeForest builds the templates,
 * points the script at the fixture's table and runs InitForest. A test that needs other ranges
 * calls SetRanges before MakeForest, so that InitForest sees them. Templates live in the template
 * scene and are destroyed one by one before the engine goes down.
 */
#pragma once
// A live scene with small branch and tree templates (branches grow left with their stand point 1.5
// from the origin, as the game's do) and a level table of our own, so the forest's spacing is known.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "config/DataManager.h"
#include "game/world/DuelBranches.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "game/world/TreeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {

class WorldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        state_.Begin({});
        SetRanges({5, 6}, {1, 2});
    }
    void TearDown() override {
        for (GameObject* t : templates_) {
            Object::DestroyImmediate(t);
        }
        EngineTest::TearDown();
        state_.End();
    }

    // Level 1's "width" and "height" ranges.
    void SetRanges(Vector2 width, Vector2 height) {
        // Starts from an empty table, so a second call leaves no row of the first. The object
        // keeps its address, so a forest's LevelTable pointer stays valid.
        tables_ = DataManager{};
        // With the default ranges, std::to_string gives "width": [5.000000, 6.000000], which is
        // still a valid JSON array.
        const std::string json = "{\"10001\": {\"MAIN_KEY\": 10001, \"width\": [" + std::to_string(width.x) +
                                 ", " + std::to_string(width.y) + "], \"height\": [" +
                                 std::to_string(height.x) + ", " + std::to_string(height.y) + "]}}";
        tables_.levelData.LoadFromBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), "LevelData.json.txt");
    }

    // A distance of 1.5 puts Pos at (-1.5, 0.7, 0). The reference stays good until TearDown, which
    // destroys the template.
    GameObject& BranchTemplate(const std::string& name, float standDistance) {
        GameObject& root = Resources::TemplateScene().CreateGameObject(name);
        root.AddComponent<OneTreeSide>();
        Resources::TemplateScene()
            .CreateGameObject("Pos", &root.transform())
            .transform()
            .SetLocalPosition({-standDistance, 0.7f, 0});
        GameObject& art = Resources::TemplateScene().CreateGameObject("Art", &root.transform());
        art.transform().SetLocalPosition({-1.0f, 0, 0});
        templates_.push_back(&root);
        return root;
    }

    GameObject& TreeTemplate() {
        GameObject& root = Resources::TemplateScene().CreateGameObject("Tree");
        for (int i = 0; i < 10; ++i) {
            GameObject& piece = Resources::TemplateScene().CreateGameObject("Trunk", &root.transform());
            // Ten pieces 6.4 apart run from -28.8 to 28.8, so the trunk is centred on its root.
            piece.transform().SetLocalPosition({0, -28.8f + 6.4f * static_cast<float>(i), 0});
            piece.AddComponent<SpriteRenderer>();
        }
        root.AddComponent<TreeScript>();
        templates_.push_back(&root);
        return root;
    }

    // A forest object with the templates set, InitForest done.
    ForestManageScript& MakeForest(int branchShapes = 1) {
        // Shape i gets the stand distance 1.5 + 0.25 * i: three shapes have 1.5, 1.75 and 2.0,
        // which lets a test tell them apart.
        GameObject& o = GameObject::Create("Forest");
        auto& forest = o.AddComponent<ForestManageScript>();
        forest.TreePrefab = TreeTemplate();
        for (int i = 0; i < branchShapes; ++i) {
            forest.BranchList.emplace_back(
                BranchTemplate("Branch" + std::to_string(i), 1.5f + 0.25f * static_cast<float>(i)));
        }
        forest.LevelTable = &tables_;
        forest.InitForest();
        return forest;
    }

    // Dereferences the component unchecked, so the branch must carry OneTreeSide, as those from
    // BranchTemplate do.
    static Vector3 Stand(const Ref<GameObject>& branch) {
        return branch->GetComponent<OneTreeSide>()->GetStandPos();
    }
    static bool IsRight(const Ref<GameObject>& branch) {
        return branch->GetComponent<OneTreeSide>()->IsRight;
    }
    static float X(const Ref<GameObject>& o) { return o->transform().position().x; }

    DataManager tables_;
    std::vector<GameObject*> templates_;
    ProcessState state_;
};

}  // namespace canopy::testing
