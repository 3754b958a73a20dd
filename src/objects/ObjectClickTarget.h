#pragma once
// Something on a world object that takes a click callback the way a user-interface button does
// (the object button of the widgets). CompmentHelper::SetButtonCall wires clicks through it, so
// this library needs no knowledge of the widgets above it.
#include "platform/core/Delegate.h"

namespace canopy {

class ObjectClickTarget {
public:
    virtual ~ObjectClickTarget() = default;
    // Makes `vcall` the click callback, replacing any earlier one.
    virtual void AddClick(Callback<> vcall) = 0;
};

}  // namespace canopy
