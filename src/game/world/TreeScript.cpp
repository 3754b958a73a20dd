/*
 * Gives a tree's existing children one shared trunk sprite, then adds tufts as further children
 * down the trunk. The sprites must be set before the tufts exist, or the tufts would take the
 * trunk look too. The drawn offset is stored as well as applied, so tufts made after
 * SetDrawnOffset line up with pieces it has already moved.
 */
#include "game/world/TreeScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace canopy {

namespace {

std::shared_ptr<Sprite> PickSprite(const std::vector<std::shared_ptr<Sprite>>& list) {
    if (list.empty()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void TreeScript::Init() {
    _startY = kTop;
    if (!TreeSpriteList.empty()) {
        const std::shared_ptr<Sprite> look = PickSprite(TreeSpriteList);
        Transform& tree = transform();
        for (std::size_t i = 0; i < tree.childCount(); ++i) {
            if (auto* renderer = tree.GetChild(i).gameObject().GetComponent<SpriteRenderer>()) {
                renderer->SetSprite(look);
            }
        }
    }
    CreateDecorate();
}

void TreeScript::CreateDecorate() {
    // A loop rather than the self-call the steps describe: the same tufts, without a deep stack.
    for (;;) {
        // The step comes before the test, so a first draw of 3 puts the first tuft at 22.6, not at
        // kTop.
        _startY -= Random::Range(kMinSpacing, kMaxSpacing);
        if (!(_startY > kBottom)) {
            return;
        }
        GameObject& tuft = GameObject::Create("Decorate", &transform());
        auto& renderer = tuft.AddComponent<SpriteRenderer>();
        renderer.SetSprite(PickSprite(DecorateSpriteList));
        renderer.SetSortingLayerName(kTuftLayer);
        tuft.transform().SetLocalScale(Vector3::one());
        // Kept apart from the offset because its sign decides the flip: with an offset of 2, a
        // left tuft sits at 1.5 and is still mirrored.
        const float x = Random::Range(0, 2) == 0 ? kTuftOffset : -kTuftOffset;
        tuft.transform().SetLocalPosition({x + drawnOffset_, _startY, 0});
        // Tuft art leans to the right; on the left edge it is mirrored so it grows outward too.
        renderer.SetFlipX(x < 0);
    }
}

void TreeScript::SetDrawnOffset(float offset) {
    // Only the difference is added, so each piece keeps its own x: going from 0.5 to 2 moves
    // everything by 1.5.
    const float by = offset - drawnOffset_;
    drawnOffset_ = offset;
    if (by == 0) {
        return;
    }
    Transform& tree = transform();
    for (std::size_t i = 0; i < tree.childCount(); ++i) {
        Transform& piece = tree.GetChild(i);
        Vector3 p = piece.localPosition();
        p.x += by;
        piece.SetLocalPosition(p);
    }
}

}  // namespace canopy
