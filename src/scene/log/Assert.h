#pragma once
// A switchable assertion: it stops the current operation only while AppConfig::DEBUGGING is on, so
// a shipped build goes on past a failed condition.
//
// The method is named `assert`. Where <cassert> has been seen, `assert` followed by "(" is the C
// macro, so call it in the parenthesised form `(Assert::assert)(condition, msg)`, which no macro
// expansion touches; elsewhere `Assert::assert(condition, msg)` works as well. The declaration below
// is parenthesised for the same reason, so this header is safe to include after <cassert>.
#include <stdexcept>
#include <string_view>

namespace canopy {

// The error a failed assertion raises, carrying the assertion's message.
class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Assert {
public:
    // Raises AssertionError(msg) when debugging is on and `condition` is false; otherwise nothing.
    static void(assert)(bool condition, std::string_view msg);
};

}  // namespace canopy
