/*
 * Loads templates and text resources by path and turns file names into such paths. Load and
 * LoadRes hand out a new copy of a template, while LoadObj hands out the loaded object itself;
 * both ways remove the "(Clone)" marker from the name. A missing template raises an error, but
 * QueryFileContent reports a missing or unsuitable file with a trace line and an empty result.
 */
#include "config/ResourceHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "scene/log/Assert.h"
#include "scene/log/Trace.h"

namespace canopy {

namespace {

constexpr std::string_view kClone = "(Clone)";

// Removes each marker found, so "Enemy(Clone)(Clone)" becomes "Enemy". The search resumes at the
// erased spot, where the next marker may now stand.
void StripClone(std::string& name) {
    for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) {
        name.erase(at, kClone.size());
    }
}

// File kinds packaged as text resources.
bool IsTextFile(const std::string& file) {
    // The array size must match the number of entries: a larger one would add empty texts, and a
    // file without an extension would then match.
    static constexpr std::array<std::string_view, 10> kTextExtensions = {
        ".txt", ".json", ".bytes", ".csv", ".xml", ".html", ".htm", ".yaml", ".fnt", ".md"};
    // Just the last extension counts and its case does not: "notes.TXT" matches, "notes.txt.png"
    // does not.
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kTextExtensions.begin(), kTextExtensions.end(), ext) != kTextExtensions.end();
}

}  // namespace

GameObject& ResourceHelper::Load(std::string_view name, Transform* parent) {
    return LoadRes(name, parent);
}

GameObject& ResourceHelper::LoadRes(std::string_view name, Transform* parent) {
    const GameObject* prefab = Resources::Load(name);
    (Assert::assert)(prefab != nullptr, "wrong prefab path:" + std::string(name));
    // Tested again after the assertion, so that a missing template ends in an exception even if
    // the assertion returns.
    if (prefab == nullptr) {
        throw std::runtime_error("cannot make a copy: no template at resource path \"" + std::string(name) +
                                 "\"");
    }
    GameObject& copy = Object::Instantiate(*prefab, parent);
    StripClone(copy.name);
    return copy;
}

// Nothing is copied: the new name, and whatever the caller changes, stay on the object that
// Resources::Load returned. Use LoadRes for an independent one.
GameObject& ResourceHelper::LoadObj(std::string_view path) {
    GameObject* loaded = Resources::Load(path);
    if (loaded == nullptr) {
        throw std::runtime_error("no template at resource path \"" + std::string(path) + "\"");
    }
    StripClone(loaded->name);
    return *loaded;
}

// Works from the first "Resources" and the first dot. In "Assets/Resources/ui/panel.prefab" the
// folder is at 7, start is 17 and the dot at 25, giving "ui/panel".
std::string ResourceHelper::GetName(std::string_view fileName) {
    const std::size_t folder = fileName.find("Resources");
    const std::size_t dot = fileName.find('.');
    if (folder == std::string_view::npos || dot == std::string_view::npos) {
        return "";
    }
    const std::size_t start = folder + 10;  // "Resources" and the separator after it
    // A dot before start, as in "../Resources/a.png", gives "". The test also keeps the length
    // below from wrapping around.
    if (dot < start) {
        return "";
    }
    return std::string(fileName.substr(start, dot - start));
}

// Cuts at the first ".txt"; without one, find gives npos and the whole name stays, so
// "levels.json" is unchanged.
std::string ResourceHelper::TextResourcePath(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.find(".txt")));
}

std::optional<std::vector<std::uint8_t>> ResourceHelper::QueryFileContent(std::string_view fileName) {
    const std::string path = TextResourcePath(fileName);
    // The path may have lost its extension, so the kind is judged by the file actually found.
    const std::optional<std::string> file = Resources::FindFile(path);
    if (file && IsTextFile(*file)) {
        if (auto bytes = Resources::LoadBytes(path)) {
            return bytes;
        }
    }
    // Reached when no file is found, when its kind is not text and when its bytes cannot be
    // loaded, so the message alone does not tell which.
    Trace::trace("unsupport file type, name = " + std::string(fileName), Trace::CHANNEL::IO);
    return std::nullopt;
}

}  // namespace canopy
