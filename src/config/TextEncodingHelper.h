#pragma once
// Decoding the bytes of a text resource into UTF-8 text. (The framework's other text helpers are
// StringHelper's, in util/; this decoder is the one the config loaders need.)
#include <cstdint>
#include <span>
#include <string>

namespace canopy {

class TextEncodingHelper {
public:
    // The text of `bytes`: UTF-8 unless a byte-order mark at the very start selects UTF-8, UTF-16
    // little or big endian, or UTF-32 little or big endian. The mark is not part of the text. A byte
    // sequence that is not valid in the chosen encoding (a broken UTF-8 sequence, an unpaired
    // surrogate, a value past U+10FFFF, a cut-off last unit) becomes U+FFFD. No bytes, no text.
    static std::string ReadFromBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace canopy
