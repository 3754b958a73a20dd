#pragma once
// The duel's templates and how the scene's forest and background are wired to them.
//
//   DuelTemplates::Register();                 // once at start-up, before the scene is built
//   DuelTemplates::SetUpForest(forest);        // TreePrefab and BranchList
//   DuelTemplates::SetUpBackground(bg);        // BgPrefab
namespace canopy {

class BGManageScript;
class ForestManageScript;

class DuelTemplates {
public:
    // Registers the actors (ActorTemplates::Register), the arrow, aim line, tree, branch shapes,
    // background tile, mist, and the display's floating text, badge and level-won burst.
    // Registering again replaces the builders (templates are rebuilt on their next load).
    static void Register();
    static void SetUpForest(ForestManageScript& forest);
    static void SetUpBackground(BGManageScript& background);
};

// The same as DuelTemplates::Register.
void RegisterDuelTemplates();

}  // namespace canopy
