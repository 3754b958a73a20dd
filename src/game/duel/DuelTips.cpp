/*
 * Picks the lowest tip whose bit is clear in the stored mask: with 3 stored, bit 2 is next and 7
 * is saved.
 */
#include "game/duel/DuelTips.h"

#include "game/flow/LocalData.h"

namespace canopy {

DuelTips::Tip DuelTips::TakeNext() const {
    LocalData& data = LocalData::instance();
    const int seen = data.GetTipsSeen();
    int next = 0;
    while (next < kTipCount && (seen & (1 << next)) != 0) {
        ++next;
    }
    if (next == kTipCount) {
        return {};
    }
    data.SetTipsSeen(seen | (1 << next));
    return {kTips[next], next == 0};
}

}  // namespace canopy
