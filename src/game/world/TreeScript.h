#pragma once
// Dresses a tree when it is first enabled: one trunk look for all its trunk pieces (the tree's direct
// children), then grass tufts down the trunk from just below 25.6 to just above -25.6 local units,
// 2 to 5 apart, each on the left or right edge of the trunk. All choices come from the engine's
// random source, in that order.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace canopy {

class Sprite;

class TreeScript : public Behaviour {
public:
    static constexpr float kTop = 25.6f;      // tufts start below this local height
    static constexpr float kBottom = -25.6f;  // and stop above this one
    static constexpr float kMinSpacing = 2.0f;
    static constexpr float kMaxSpacing = 5.0f;
    static constexpr float kTuftOffset = 0.5f;  // local x of a tuft: the trunk's edge
    static constexpr const char* kTuftLayer = "TreeTrunkGrass";

    TreeScript() = default;
    TreeScript(const TreeScript&) = default;

    // Grass tufts and trunk looks to choose from (set on the template).
    std::vector<std::shared_ptr<Sprite>> DecorateSpriteList;
    std::vector<std::shared_ptr<Sprite>> TreeSpriteList;
    // Local height of the last tuft placed.
    float _startY = kTop;

    void Start() override { Init(); }

    void Init();
    void CreateDecorate();

    // Draws the trunk `offset` world units beside the tree's own place: its pieces and tufts move,
    // made now or later, while the tree's place, by which the forest lays out branches, stays.
    void SetDrawnOffset(float offset);
    [[nodiscard]] float drawnOffset() const { return drawnOffset_; }

private:
    float drawnOffset_ = 0;
};

}  // namespace canopy
