/*
 * Loading turns a table's bytes into text, checks the nesting depth, parses the JSON and moves
 * each row into a map keyed by its id. Load adds the file lookup and the once-only guard, then
 * hands over to LoadFromBytes. Failures on the way are raised as DataLoadError with the table's
 * file name in front.
 */
#include "config/DataGroup.h"

#include <string>

#include "config/ResourceHelper.h"
#include "config/app/AppConfig.h"
#include "platform/resources/Resources.h"
#include "util/StringHelper.h"

namespace canopy {

namespace {

std::string Where(std::string_view fileName) {
    return "config table " + std::string(fileName) + ": ";
}

// Line and column (both from 1) of a byte offset into the text.
std::string Position(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte offset " +
           std::to_string(byte) + ")";
}

// The offset of the first bracket that opens a level deeper than `limit`, or npos. Brackets inside
// strings do not count. Checked before parsing, so a table nested thousands deep neither runs the
// parser's recursion out of stack nor ends up in a message thousands of characters long.
std::size_t TooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 16, the seventeenth bracket open at the same time is the one
            // returned.
            if (++depth > limit) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched and depth may drop below zero; the parser rejects such
            // text afterwards.
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string DataGroup::FileName(std::string_view name, std::string_view path) {
    if (path.empty()) {
        return std::string(AppConfig::FOLDER_DATACONFIG) + std::string(name) + ".json.txt";
    }
    return std::string(path) + std::string(name) + ".txt";
}

bool DataGroup::IsHaveFile(std::string_view name, std::string_view path) {
    std::string file = (path.empty() ? std::string(AppConfig::FOLDER_DATACONFIG) : std::string(path)) +
                       std::string(name) + ".txt";
    // The cut falls at the first dot of the whole string, so path "ui/" with name "a.b" asks for
    // "ui/a".
    file = file.substr(0, file.find('.'));
    return Resources::Exists(file);
}

void DataGroup::Load(std::string_view name, std::string_view path) {
    if (isLoad) {
        return;
    }
    const std::string fileName = FileName(name, path);
    isLoad = true;  // before reading: a failed load is not retried
    const auto bytes = ResourceHelper::QueryFileContent(fileName);
    if (!bytes) {
        throw DataLoadError(Where(fileName) + "the file is missing or cannot be read as text");
    }
    LoadFromBytes(*bytes, fileName);
}

void DataGroup::LoadFromBytes(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    isLoad = true;
    const std::string text = StringHelper::ReadFromBytes(bytes);
    if (const std::size_t deep = TooDeep(text, kMaxDepth); deep != std::string::npos) {
        throw DataLoadError(Where(fileName) + "nested deeper than " + std::to_string(kMaxDepth) +
                            " levels at " + Position(text, deep));
    }
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character, counted from 1.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        throw DataLoadError(Where(fileName) + "malformed JSON at " + Position(text, at) + ": " + e.what());
    }
    if (!root.is_structured()) {
        throw DataLoadError(Where(fileName) + "the top level is not a JSON object or array");
    }
    // Old rows are dropped only now, so text that fails to parse leaves them in place.
    _dataDic.clear();
    std::size_t index = 0;
    // For a top-level object this visits the values and ignores the member names; a row's id comes
    // from the row itself.
    for (auto& child : root) {
        DataOneLine line;
        try {
            // The row takes over its part of the JSON tree, which is not read again from root.
            line.Load(std::move(child));
        } catch (const std::exception& e) {
            throw DataLoadError(Where(fileName) + "row " + std::to_string(index) + ": " + e.what());
        }
        // The id is copied first because line is moved into the map, while the duplicate message
        // still needs the number.
        const int id = line.id;
        // emplace does not overwrite, so the first row with an id stays when a second one raises
        // the error.
        if (!_dataDic.emplace(id, std::move(line)).second) {
            throw DataLoadError(Where(fileName) + "duplicate \"MAIN_KEY\" " + std::to_string(id) + " (row " +
                                std::to_string(index) + ")");
        }
        ++index;
    }
}

// The pointer refers into the map, and a later LoadFromBytes on this table clears the map and
// leaves it dangling.
const DataOneLine* DataGroup::GetData(int id) const {
    const auto it = _dataDic.find(id);
    return it == _dataDic.end() ? nullptr : &it->second;
}

}  // namespace canopy
