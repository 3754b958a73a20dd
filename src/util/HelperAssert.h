#pragma once
// The switchable check behind the list and array helpers: it raises only while debugging is on, so
// a shipped build goes on past a failed condition.
#include <stdexcept>

namespace canopy {

class HelperAssert {
public:
    static inline bool debugging = false;

    static void Check(bool condition, const char* message) {
        if (debugging && !condition) {
            throw std::logic_error(message);
        }
    }
};

}  // namespace canopy
