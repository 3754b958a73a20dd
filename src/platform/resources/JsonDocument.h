#pragma once
// The one way a file the program reads as JSON (tables, skeletons, atlases) becomes a tree:
//
//   nlohmann::ordered_json root = JsonDocument::Parse(text, "Skeleton/hero/hero_ske.json",
//                                                     JsonDocument::kAssetLimits);
//
// Before anything reads a value, the text is held to the reader's limits: its size, how deep objects
// and arrays nest, how large a number may be (so that a later conversion to float or int cannot
// overflow), and no key twice in one object (the parser would keep the later one without a word).
// A text that breaks one raises JsonDocumentError with one line naming the source, the place (a JSON
// path like armatures[0].bones[2].x, and line and column for malformed text) and the fault.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/resources/AssetError.h"

namespace canopy {

// A text that breaks the reader's limits or is not JSON; what() is the one line described above.
class JsonDocumentError : public AssetError {
public:
    using AssetError::AssetError;
};

class JsonDocument {
public:
    struct Limits {
        std::size_t maxBytes = 0;
        int maxDepth = 0;         // objects and arrays inside each other; the top level counts 1
        double maxMagnitude = 0;  // the largest absolute value of a number
    };

    // Skeletons and atlases: pixel coordinates, times, counts and indices, all far below a million;
    // every number then converts to float and to int without overflow.
    static constexpr Limits kAssetLimits{8u << 20, 32, 1e6};

    // Throws JsonDocumentError (see above). A UTF-8 byte-order mark at the start is skipped.
    [[nodiscard]] static nlohmann::ordered_json Parse(std::string_view text, std::string_view source,
                                                      const Limits& limits);

    // The line and column (from 1) of a byte offset into `text`, as "line L, column C".
    [[nodiscard]] static std::string Position(std::string_view text, std::size_t byte);
};

}  // namespace canopy
