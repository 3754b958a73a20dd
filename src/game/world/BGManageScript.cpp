/*
 * InitBg lays the tiles in local coordinates, while AdjustPos tests and moves them in world
 * coordinates, one axis after the other.
 */
#include "game/world/BGManageScript.h"

#include <vector>

namespace canopy {

void BGManageScript::InitBg() {
    Transform& bg = transform();
    std::vector<GameObject*> old;
    for (std::size_t i = 0; i < bg.childCount(); ++i) {
        old.push_back(&bg.GetChild(i).gameObject());
    }
    // The children are collected first because detaching changes the list being walked. Detaching
    // also keeps old tiles out of childCount straight away.
    for (GameObject* o : old) {
        Object::Destroy(o);
        o->transform().SetParent(nullptr);
    }
    if (BgPrefab == nullptr) {
        return;
    }
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            GameObject& tile = Object::Instantiate(*BgPrefab, &bg);
            // Columns run from x 14.4 down to -14.4 and rows from y 25.6 down to -25.6, centred on
            // 0.
            tile.transform().SetLocalPosition(
                {14.4f - kTileWidth * static_cast<float>(j), 25.6f - kTileHeight * static_cast<float>(i), 0});
            tile.transform().SetLocalScale(Vector3::one());
        }
    }
}

void BGManageScript::AdjustPos(float moveX, float moveY) {
    Transform& bg = transform();
    const std::size_t count = bg.childCount();
    for (std::size_t i = 0; i < count; ++i) {
        Transform& tile = bg.GetChild(i);
        Vector3 p = tile.position();
        // With moveY 13 a tile at 25.6 would reach 38.6, so it goes to -38.4 and ends at -25.4
        // after the scroll.
        if (p.y + moveY > kBoundY) {
            p.y -= kSpanY;
        } else if (p.y + moveY < -kBoundY) {
            p.y += kSpanY;
        }
        tile.SetPosition(p);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Transform& tile = bg.GetChild(i);
        Vector3 p = tile.position();
        if (p.x + moveX > kBoundX) {
            p.x -= kSpanX;
        } else if (p.x + moveX < -kBoundX) {
            p.x += kSpanX;
        }
        tile.SetPosition(p);
    }
}

}  // namespace canopy
