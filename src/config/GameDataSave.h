#pragma once
// Typed values on top of the preferences store, which itself keeps only integers, numbers and texts.
// Booleans, arrays, vectors and quaternions are spread over several keys made from the caller's key
// K and a fixed suffix (no separator; indexes in decimal):
//
//   boolean          K + "Bool"                      the text "True" or "False"
//   text/number/int  K                               the store's own kind
//   int array        K + "IntArray" + i, then K + "IntArray"        elements, then the count
//   number array     K + "FloatArray" + i, then K + "FloatArray"    elements, then the count
//   text array       K + "StringArray" + i, then K + "StringArray"  elements, then the count
//   2D vector        K + "Vector2X", "Vector2Y"
//   3D vector        K + "Vector3X", "Vector3Y", "Vector3Z"
//   quaternion       K + "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW"
//
// The layout is a stored format: changing it would lose what players have saved. Arrays write
// their count last: a reader that finds a count finds every element it covers. A shorter array
// written over a longer one leaves the old tail in the store, unread. Reading an array whose count
// is 0 (or absent) gives one element holding the default (0, 0, ""), not an empty array.
//
// Stateless; main thread only, like the store.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace canopy {

class GameDataSave {
public:
    static void SetBool(std::string_view key, bool value);
    // False when absent or when the stored text is not a boolean (case and surrounding blanks
    // are ignored: " true " reads as true).
    [[nodiscard]] static bool GetBool(std::string_view key);

    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static std::string GetString(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    [[nodiscard]] static float GetFloat(std::string_view key);
    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static int GetInt(std::string_view key, int vDef = 0);

    static void SetIntArray(std::string_view key, const std::vector<int>& value);
    [[nodiscard]] static std::vector<int> GetIntArray(std::string_view key);
    static void SetFloatArray(std::string_view key, const std::vector<float>& value);
    [[nodiscard]] static std::vector<float> GetFloatArray(std::string_view key);
    static void SetStringArray(std::string_view key, const std::vector<std::string>& value);
    [[nodiscard]] static std::vector<std::string> GetStringArray(std::string_view key);

    // Components are written and read x, y, z, w; an absent one reads as 0.
    static void SetVector2(std::string_view key, Vector2 value);
    [[nodiscard]] static Vector2 GetVector2(std::string_view key);
    static void SetVector3(std::string_view key, Vector3 value);
    [[nodiscard]] static Vector3 GetVector3(std::string_view key);
    static void SetQuaternion(std::string_view key, Quaternion value);
    [[nodiscard]] static Quaternion GetQuaternion(std::string_view key);
};

}  // namespace canopy
