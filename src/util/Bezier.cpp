#include "util/Bezier.h"

#include <cmath>

namespace canopy {

Vector3 Bezier::GetPoint(float t) const {
    Vector3 sum;
    if (points.empty()) {
        return sum;
    }
    const int n = static_cast<int>(points.size()) - 1;
    // C(n, i) built up term by term: C(n, i + 1) = C(n, i) * (n - i) / (i + 1), exact in double for
    // any curve of reasonable degree.
    double binomial = 1.0;
    for (int i = 0; i <= n; ++i) {
        const float weight = static_cast<float>(binomial) * std::pow(1.0f - t, static_cast<float>(n - i)) *
                             std::pow(t, static_cast<float>(i));
        sum += points[static_cast<std::size_t>(i)] * weight;
        binomial = binomial * (n - i) / (i + 1);
    }
    return sum;
}

}  // namespace canopy
