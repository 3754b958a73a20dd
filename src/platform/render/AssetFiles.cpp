#include "platform/render/AssetFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/resources/Resources.h"

namespace canopy::detail {

std::optional<std::string> FindAssetFile(std::string_view resourcePath, std::string_view extension) {
    const std::string name = std::string(resourcePath) + std::string(extension);
    // Resource paths are relative: no absolute paths or parent steps out of the roots.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        return std::nullopt;
    }
    std::error_code ec;
    for (const std::string& root : Resources::AssetRoots()) {
        const std::filesystem::path file = std::filesystem::path(root) / name;
        if (std::filesystem::is_regular_file(file, ec)) {
            return file.string();
        }
    }
    return std::nullopt;
}

}  // namespace canopy::detail
