/*
 * Updates hit points and then tells the listeners, so they read the new values.
 */
#include "util/HPData.h"

namespace canopy {

void HPData::SetHPMax(std::int32_t value) {
    // Must run before _HPMax is overwritten, as it needs the old maximum: HP 2 of 3 raised to 5
    // gives HP 4.
    if (HP > 0 && value > _HPMax) {
        HP += value - _HPMax;
    }
    _HPMax = value;
    FlushHPVisible.Tell();
}

void HPData::Reset(std::int32_t vLeftHP, std::int32_t vMaxHP) {
    HP = vLeftHP;
    _HPMax = vMaxHP;
    FlushHPVisible.Tell();
}

void HPData::BeenHeal(std::int32_t healNum) {
    // Summing in 64 bits keeps a huge heal from overflowing.
    const std::int64_t healed = static_cast<std::int64_t>(HP) + healNum;
    HP = healed < _HPMax ? static_cast<std::int32_t>(healed) : _HPMax;
    FlushHPVisible.Tell();
}

void HPData::BeenHurt(std::int32_t atkNum) {
    if (HP <= 0) {
        return;
    }
    const std::int64_t left = static_cast<std::int64_t>(HP) - atkNum;
    HP = left > 0 ? static_cast<std::int32_t>(left) : 0;
    FlushHPVisible.Tell();
    BeenAttacked.Tell();
}

}  // namespace canopy
