#pragma once
// Finds a file of a given extension for a resource path in the asset roots. Resource paths drop
// the extension, and the source root (which holds jindu.svg) is searched before the generated one
// (which holds jindu.png), so a plain lookup by resource path would find the SVG; images and atlas
// descriptions are looked up by their exact file name instead.
#include <optional>
#include <string>
#include <string_view>

namespace canopy::detail {

std::optional<std::string> FindAssetFile(std::string_view resourcePath, std::string_view extension);

}  // namespace canopy::detail
