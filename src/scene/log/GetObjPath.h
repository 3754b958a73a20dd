#pragma once
// Records the "/"-separated path of its object in the scene hierarchy ("Root/Parent/Self", no
// leading "/") when the object starts; GetPath computes it afresh at any time.
#include <string>

#include "platform/core/Behaviour.h"

namespace canopy {

class GetObjPath : public Behaviour {
public:
    // Set at Start.
    std::string Path;

    // Deep hierarchies are cut after this many ancestors (a guard against a parent cycle).
    static constexpr int kMaxAncestors = 500;

    void Start() override;
    [[nodiscard]] std::string GetPath() const;
};

}  // namespace canopy
