#pragma once
// One row of a config table: its integer id (the row's "MAIN_KEY") and its JSON object, with typed
// getters by key. A key the row lacks gives 0, "" or no array; a member that holds something the
// getter cannot read as asked (text where a number belongs, a number no single-precision number can
// hold) raises std::runtime_error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace canopy {

// NOLINTNEXTLINE(bugprone-exception-escape): the implicit members throw only where nlohmann::json's own do
class DataOneLine {
public:
    int id = 0;
    nlohmann::ordered_json mJson;

    // Takes the row: `id` from "MAIN_KEY" (a JSON integer or a text of decimal digits). A row that
    // is not an object, or has no such key, raises std::runtime_error.
    void Load(nlohmann::ordered_json json);

    [[nodiscard]] int GetInt(std::string_view Key) const;
    [[nodiscard]] float GetFloat(std::string_view Key) const;
    // A text member as it stands; a number's or true/false's JSON text otherwise.
    [[nodiscard]] std::string GetString(std::string_view Key) const;
    // A new array, one value per element in order (an object's member values count as its
    // elements). Nothing when the member is absent, empty or a single value.
    [[nodiscard]] std::optional<std::vector<int>> GetIntArray(std::string_view Key) const;
    [[nodiscard]] std::optional<std::vector<float>> GetFloatArray(std::string_view Key) const;
    [[nodiscard]] std::optional<std::vector<std::string>> GetStringArray(std::string_view Key) const;

    // The conversions the getters use, for one JSON value; `what` names it in errors.
    static int ToInt(const nlohmann::ordered_json& value, std::string_view what);
    static float ToFloat(const nlohmann::ordered_json& value, std::string_view what);
    static std::string ToText(const nlohmann::ordered_json& value);

private:
    [[nodiscard]] const nlohmann::ordered_json* Member(std::string_view Key) const;
    [[nodiscard]] const nlohmann::ordered_json* Elements(std::string_view Key) const;
};

}  // namespace canopy
