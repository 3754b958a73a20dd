#pragma once
// A file the program reads (a table, a skeleton, an atlas, an image, a sound) that is missing, too
// large or damaged. The message is one line naming the file and, where it can, the place in it. The
// loaders' own error types derive from it, so that whoever builds a scene catches one type.
#include <stdexcept>

namespace canopy {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace canopy
