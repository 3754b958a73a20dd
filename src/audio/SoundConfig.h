#pragma once
// The names of the framework's sound effects, and the short way to play one. Two constants share a
// name and two do not match the digit in their own name; they are kept as they were set.
#include <string_view>

namespace canopy {

class SoundConfig {
public:
    static constexpr const char* Click = "Click1";
    static constexpr const char* Click2 = "Click1";
    static constexpr const char* water1 = "water1";
    static constexpr const char* water2 = "water2";
    static constexpr const char* water3 = "water3";
    static constexpr const char* water4 = "water4";
    static constexpr const char* water5 = "water5";
    static constexpr const char* splite1 = "splite1";
    static constexpr const char* splite2 = "splite2";
    static constexpr const char* splite3 = "splite6";
    static constexpr const char* splite4 = "splite3";
    static constexpr const char* win = "win";

    // Plays the effect through the live SoundClipManager (not through the Android bridge); nothing
    // without a live manager.
    static void Play(std::string_view name);
};

}  // namespace canopy
