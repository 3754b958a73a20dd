/*
 * Turns a JSON table into rows keyed by id. Load names and reads the file, LoadFromBytes parses it
 * and fills the table, and GetData looks rows up. Problems in reading, parsing or a row surface as
 * DataLoadError with the table's name in the text.
 */
#include "config/DataGroup.h"

#include <string>

#include "config/ResourceHelper.h"
#include "config/app/AppConfig.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/Resources.h"
#include "util/StringHelper.h"

namespace canopy {

namespace {

std::string Where(std::string_view fileName) {
    return "config table " + std::string(fileName) + ": ";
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
    // Cuts at the first dot to get the resource name without its extension: folder "cfg/" and name
    // "item" give "cfg/item". A dot in the folder or name would cut there instead.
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
    nlohmann::ordered_json root;
    try {
        root = JsonDocument::Parse(text, "config table " + std::string(fileName), kLimits);
    } catch (const JsonDocumentError& e) {
        throw DataLoadError(e.what());
    }
    if (!root.is_structured()) {
        throw DataLoadError(Where(fileName) + "the top level is not a JSON object or array");
    }
    // Cleared only after the text has parsed, so malformed JSON leaves the earlier rows in place,
    // while a bad row further down leaves the rows read before it. Pointers from GetData do not
    // survive this call.
    _dataDic.clear();
    std::size_t index = 0;
    // Walks values only, so for a top-level object the member names are ignored and the id comes
    // from the row itself.
    for (auto& child : root) {
        DataOneLine line;
        try {
            line.Load(std::move(child));
        } catch (const std::exception& e) {
            throw DataLoadError(Where(fileName) + "row " + std::to_string(index) + ": " + e.what());
        }
        // Copied because the line is moved into the table, and the duplicate message still needs
        // the id.
        const int id = line.id;
        if (!_dataDic.emplace(id, std::move(line)).second) {
            throw DataLoadError(Where(fileName) + "duplicate \"MAIN_KEY\" " + std::to_string(id) + " (row " +
                                std::to_string(index) + ")");
        }
        // Rows count from 0 in the messages, so a fault in the third row reads "row 2".
        ++index;
    }
}

const DataOneLine* DataGroup::GetData(int id) const {
    const auto it = _dataDic.find(id);
    // The pointer refers to the row inside the table, which keeps ownership; an unknown id gives
    // nullptr.
    return it == _dataDic.end() ? nullptr : &it->second;
}

}  // namespace canopy
