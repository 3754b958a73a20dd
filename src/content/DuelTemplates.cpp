/*
 * Registers the duel's templates in one call and fills the forest and background scripts with the
 * loaded ones. The SetUp methods load by path, so Register has to come before them.
 */
#include "content/DuelTemplates.h"

#include "content/ActorTemplates.h"
#include "content/ArrowTemplates.h"
#include "content/BackgroundTemplates.h"
#include "content/BranchTemplates.h"
#include "content/HudTemplates.h"
#include "content/LineTemplates.h"
#include "content/TreeTemplates.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "platform/resources/Resources.h"

namespace canopy {

void DuelTemplates::Register() {
    // The actors come too: the arrow's trails are theirs.
    ActorTemplates::Register();
    ArrowTemplates::Register();
    LineTemplates::Register();
    TreeTemplates::Register();
    BranchTemplates::Register();
    BackgroundTemplates::Register();
    HudTemplates::Register();
}

void DuelTemplates::SetUpForest(ForestManageScript& forest) {
    forest.TreePrefab = Resources::Load(TreeTemplates::kTree);
    // Cleared first so that a second call replaces the shapes and does not double them. The list
    // then follows kShapes, with Branch1 at index 0.
    forest.BranchList.clear();
    for (const auto& shape : BranchTemplates::kShapes) {
        forest.BranchList.emplace_back(Resources::Load(shape.path));
    }
}

void DuelTemplates::SetUpBackground(BGManageScript& background) {
    background.BgPrefab = Resources::Load(BackgroundTemplates::kTile);
}

void RegisterDuelTemplates() {
    DuelTemplates::Register();
}

}  // namespace canopy
