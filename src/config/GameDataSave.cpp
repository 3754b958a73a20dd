/*
 * Spreads typed values over entries of PlayerPrefs, with KeyOf and ElementKey building the entry
 * names. The array functions share WriteArray and ReadArray, which take the suffix and the store
 * calls from a slot type. Setters and getters must build the same names, or saved values are no
 * longer found. Derived names live beside the callers' plain keys, so a plain key spelled like a
 * derived one addresses the same entry.
 */
#include "config/GameDataSave.h"

#include <cctype>
#include <cstddef>

#include "platform/prefs/PlayerPrefs.h"

namespace canopy {

namespace {

// Joins without a separator: "score" and "IntArray" give "scoreIntArray", the entry that holds the
// count.
std::string KeyOf(std::string_view key, std::string_view suffix) {
    std::string full;
    full.reserve(key.size() + suffix.size());
    full.append(key);
    full.append(suffix);
    return full;
}

// The index follows the suffix directly, so element 2 of "score" is "scoreIntArray2". Indexes
// start at 0.
std::string ElementKey(std::string_view key, std::string_view suffix, std::size_t index) {
    return KeyOf(key, suffix) + std::to_string(index);
}

// Lower-cased, blanks trimmed: how booleans written by hand or by other tools still read.
std::string Normalised(std::string_view text) {
    // The cast to unsigned char is needed because isspace is undefined for negative values, which
    // a plain char holds for non-ASCII bytes on many platforms.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// One element type's access to the store, so the three array kinds share one layout.
struct IntSlot {
    static constexpr std::string_view kSuffix = "IntArray";
    static void Write(const std::string& k, int v) { PlayerPrefs::SetInt(k, v); }
    static int Read(const std::string& k) { return PlayerPrefs::GetInt(k); }
};
// A slot supplies the suffix and the matching store calls. The suffix is part of the saved names,
// so changing it cuts off arrays already stored.
struct FloatSlot {
    static constexpr std::string_view kSuffix = "FloatArray";
    static void Write(const std::string& k, float v) { PlayerPrefs::SetFloat(k, v); }
    static float Read(const std::string& k) { return PlayerPrefs::GetFloat(k); }
};
struct StringSlot {
    static constexpr std::string_view kSuffix = "StringArray";
    static void Write(const std::string& k, const std::string& v) { PlayerPrefs::SetString(k, v); }
    static std::string Read(const std::string& k) { return PlayerPrefs::GetString(k); }
};

// T is deduced from the vector, so callers name just the slot. Writing {7, 8} over {1, 2, 3} sets
// elements 0 and 1 and then the count to 2; element 2 keeps its 3. An empty vector writes a count
// of 0 and nothing else.
template <class Slot, class T>
void WriteArray(std::string_view key, const std::vector<T>& value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        Slot::Write(ElementKey(key, Slot::kSuffix, i), value[i]);
    }
    // The count goes last, so it never covers an element that has not been written yet.
    PlayerPrefs::SetInt(KeyOf(key, Slot::kSuffix), static_cast<int>(value.size()));
}

// T appears only in the return type and cannot be deduced, so callers name it with the slot. It
// must be the type the slot reads.
template <class Slot, class T>
std::vector<T> ReadArray(std::string_view key) {
    const int count = PlayerPrefs::GetInt(KeyOf(key, Slot::kSuffix));
    // A negative count can only come from a damaged or foreign store; it reads like no array
    // rather than failing to size the result.
    if (count <= 0) {
        // An empty array that was saved therefore comes back with one default element, and a
        // caller cannot tell it from an array that was never saved.
        return std::vector<T>(1, T{});
    }
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        out.push_back(Slot::Read(ElementKey(key, Slot::kSuffix, i)));
    }
    return out;
}

}  // namespace

// The store has no boolean kind, so the value is kept as text under its own suffix. A boolean and
// an integer with the same caller key do not collide.
void GameDataSave::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetString(KeyOf(key, "Bool"), value ? "True" : "False");
}

// Only the word "true" counts, in any case and with blanks around it; "1" and "yes" read as false.
bool GameDataSave::GetBool(std::string_view key) {
    return Normalised(PlayerPrefs::GetString(KeyOf(key, "Bool"))) == "true";
}

// The key goes to the store unchanged, as in SetFloat and SetInt, so a text, a number and an
// integer saved under one key share one entry name.
void GameDataSave::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
}

std::string GameDataSave::GetString(std::string_view key) {
    return PlayerPrefs::GetString(key);
}

void GameDataSave::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

float GameDataSave::GetFloat(std::string_view key) {
    return PlayerPrefs::GetFloat(key);
}

void GameDataSave::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}

// vDef is passed on to the store, which lets a caller tell an absent entry from a stored 0 by
// choosing a default that is never saved.
int GameDataSave::GetInt(std::string_view key, int vDef) {
    return PlayerPrefs::GetInt(key, vDef);
}

void GameDataSave::SetIntArray(std::string_view key, const std::vector<int>& value) {
    WriteArray<IntSlot>(key, value);
}

std::vector<int> GameDataSave::GetIntArray(std::string_view key) {
    return ReadArray<IntSlot, int>(key);
}

void GameDataSave::SetFloatArray(std::string_view key, const std::vector<float>& value) {
    WriteArray<FloatSlot>(key, value);
}

std::vector<float> GameDataSave::GetFloatArray(std::string_view key) {
    return ReadArray<FloatSlot, float>(key);
}

void GameDataSave::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
    WriteArray<StringSlot>(key, value);
}

std::vector<std::string> GameDataSave::GetStringArray(std::string_view key) {
    return ReadArray<StringSlot, std::string>(key);
}

// Each component is an entry of its own with no count or marker, so a reader cannot tell whether
// the vector was ever saved. "pos" gives "posVector2X" and "posVector2Y".
void GameDataSave::SetVector2(std::string_view key, Vector2 value) {
    PlayerPrefs::SetFloat(KeyOf(key, "Vector2X"), value.x);
    PlayerPrefs::SetFloat(KeyOf(key, "Vector2Y"), value.y);
}

Vector2 GameDataSave::GetVector2(std::string_view key) {
    const float x = PlayerPrefs::GetFloat(KeyOf(key, "Vector2X"));
    const float y = PlayerPrefs::GetFloat(KeyOf(key, "Vector2Y"));
    return {x, y};
}

// The suffixes differ from those of SetVector2, so a 2D and a 3D vector can be stored under one
// key without mixing their x and y.
void GameDataSave::SetVector3(std::string_view key, Vector3 value) {
    PlayerPrefs::SetFloat(KeyOf(key, "Vector3X"), value.x);
    PlayerPrefs::SetFloat(KeyOf(key, "Vector3Y"), value.y);
    PlayerPrefs::SetFloat(KeyOf(key, "Vector3Z"), value.z);
}

Vector3 GameDataSave::GetVector3(std::string_view key) {
    const float x = PlayerPrefs::GetFloat(KeyOf(key, "Vector3X"));
    const float y = PlayerPrefs::GetFloat(KeyOf(key, "Vector3Y"));
    const float z = PlayerPrefs::GetFloat(KeyOf(key, "Vector3Z"));
    return {x, y, z};
}

// Components are stored as given, without normalising.
void GameDataSave::SetQuaternion(std::string_view key, Quaternion value) {
    PlayerPrefs::SetFloat(KeyOf(key, "QuaternionX"), value.x);
    PlayerPrefs::SetFloat(KeyOf(key, "QuaternionY"), value.y);
    PlayerPrefs::SetFloat(KeyOf(key, "QuaternionZ"), value.z);
    PlayerPrefs::SetFloat(KeyOf(key, "QuaternionW"), value.w);
}

// With nothing saved the result is (0, 0, 0, 0), which is not the identity rotation (0, 0, 0, 1).
Quaternion GameDataSave::GetQuaternion(std::string_view key) {
    const float x = PlayerPrefs::GetFloat(KeyOf(key, "QuaternionX"));
    const float y = PlayerPrefs::GetFloat(KeyOf(key, "QuaternionY"));
    const float z = PlayerPrefs::GetFloat(KeyOf(key, "QuaternionZ"));
    const float w = PlayerPrefs::GetFloat(KeyOf(key, "QuaternionW"));
    return {x, y, z, w};
}

}  // namespace canopy
