#pragma once
// The version of the engine and framework, which the game built on them shares: "major.minor.patch",
// the project's version as the build was configured (the installed package's version file names the
// same one).
#include <string_view>

namespace canopy {

class Version {
public:
    [[nodiscard]] static std::string_view Text();
};

}  // namespace canopy
