#pragma once
// Hit points with change notifications. FlushHPVisible is told after every change of HP or HPMax,
// BeenAttacked after every damaging hit. The lists may be changed from any thread; the values
// themselves belong to the owner's thread.
#include <cstdint>

#include "platform/core/Delegate.h"
#include "util/CallbackList.h"

namespace canopy {

class HPData {
public:
    using OnHPChanged = Callback<>;
    using OnBeenAttacked = Callback<>;

    std::int32_t HP = 3;
    CallbackList FlushHPVisible;  // of OnHPChanged
    CallbackList BeenAttacked;    // of OnBeenAttacked

    [[nodiscard]] std::int32_t HPMax() const { return _HPMax; }
    // A higher maximum raises HP by the difference while HP > 0; a lower one does not cut HP.
    void SetHPMax(std::int32_t value);

    void Reset(std::int32_t vLeftHP, std::int32_t vMaxHP);
    // HP grows by healNum, up to HPMax.
    void BeenHeal(std::int32_t healNum);
    // Nothing when already dead; else HP drops by atkNum (not below 0), then both lists are told.
    void BeenHurt(std::int32_t atkNum);

    [[nodiscard]] float Rate() const { return static_cast<float>(HP) / static_cast<float>(_HPMax); }
    [[nodiscard]] bool IsDead() const { return HP <= 0; }
    [[nodiscard]] bool IsFull() const { return HP >= _HPMax; }

private:
    std::int32_t _HPMax = 3;  // NOLINT(bugprone-reserved-identifier): the name the game's API gives it
};

}  // namespace canopy
