#pragma once
// One config table: read once from its JSON text resource, rows by integer id. The rows belong to the
// table and live as long as it does.
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/DataOneLine.h"
#include "platform/resources/JsonDocument.h"

namespace canopy {

// A table that cannot be loaded: the file is missing, unreadable or too large, its JSON is malformed
// or nested deeper than DataGroup::kMaxDepth (the message gives line, column and byte offset), a
// number is too large for a double or a key appears twice in one object (the message gives its
// path), a row has no usable "MAIN_KEY", or two rows share an id. The message names the table's file.
class DataLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataGroup {
public:
    // Objects and arrays nested deeper than this are refused before parsing (a table needs three:
    // the table, a row, a list value).
    static constexpr int kMaxDepth = 16;
    // What a table file may hold: at most 4 MiB, kMaxDepth levels, any number a double holds (the
    // getters check each value against what they convert it to), no key twice in one object.
    static constexpr JsonDocument::Limits kLimits{4u << 20, kMaxDepth, std::numeric_limits<double>::max()};

    // Set once loading has begun (also when it failed): a table is never read twice.
    bool isLoad = false;

    // Loads the table `name`: from "GameConfigData/" + name + ".json.txt" when `path` is empty,
    // otherwise from path + name + ".txt". Raises DataLoadError; rows added before a bad row stay.
    void Load(std::string_view name, std::string_view path = "");
    // Loads from bytes already read, as Load does after reading; `fileName` names the source in
    // errors. Also marks the table loaded.
    void LoadFromBytes(std::span<const std::uint8_t> bytes, std::string_view fileName);

    // The file Load reads for `name` and `path`.
    [[nodiscard]] static std::string FileName(std::string_view name, std::string_view path);
    // Whether a resource exists at folder + name + ".txt" cut before its first "." (so for the
    // default folder it asks for "GameConfigData/" + name, not for the ".json" table itself).
    [[nodiscard]] static bool IsHaveFile(std::string_view name, std::string_view path);

    // The row with that id, or nullptr.
    [[nodiscard]] const DataOneLine* GetData(int id) const;
    [[nodiscard]] int GetDataCount() const { return static_cast<int>(_dataDic.size()); }
    [[nodiscard]] const std::map<int, DataOneLine>& dataDic() const { return _dataDic; }

private:
    std::map<int, DataOneLine> _dataDic;
};

}  // namespace canopy
