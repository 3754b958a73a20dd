/*
 * Accumulates time up to a cap; 0.5 of 2 seconds gives a rate of 0.25.
 */
#include "events/CoolTime.h"

#include <algorithm>

namespace canopy {

void CoolTime::Update(float second) {
    if (mLeft < mMax) {
        mLeft = std::min(mMax, mLeft + second);
    }
}

float CoolTime::GetRate() const {
    return mMax > 0 ? mLeft / mMax : 1.0f;
}

}  // namespace canopy
