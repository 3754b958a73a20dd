#pragma once
// One way to the packaged resources: scene objects made from templates, templates themselves, and
// the bytes of text resources. Resource paths are "/"-separated, relative to the resource root,
// without extension ("Prefab/Arrow"). Stateless; main thread only (the resource and scene services
// are).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class GameObject;
class Transform;

class ResourceHelper {
public:
    // The same as LoadRes.
    static GameObject& Load(std::string_view name, Transform* parent = nullptr);
    // A new scene object copied from the template at `name` (under `parent`, or at the root of the
    // active scene), named exactly as the template: every "(Clone)" is taken out of its name. With
    // debugging on, a path naming no template fails the assertion "wrong prefab path:" + name; with
    // it off, the copy itself fails with std::runtime_error.
    static GameObject& LoadRes(std::string_view name, Transform* parent = nullptr);
    // The template at `path` itself (no copy), with every "(Clone)" taken out of its name;
    // std::runtime_error when there is none.
    static GameObject& LoadObj(std::string_view path);
    // The resource path inside the "Resources" folder of a full asset path, without extension:
    // "Assets/Resources/Image/ui/jindu.png" gives "Image/ui/jindu". The first "." of the whole text
    // ends the name. "" when the text has no "Resources/" or no "." after it.
    static std::string GetName(std::string_view fileName);
    // The raw bytes of the text resource for a file name ending in ".txt": the name is cut before
    // its first ".txt" to give the resource path ("GameConfigData/LevelData.json.txt" reads
    // "GameConfigData/LevelData.json"). Nothing when there is no such resource or it is not text;
    // that is reported as "unsupport file type, name = " + fileName on the IO trace channel.
    static std::optional<std::vector<std::uint8_t>> QueryFileContent(std::string_view fileName);

    // The resource path QueryFileContent reads for `fileName`.
    static std::string TextResourcePath(std::string_view fileName);
};

}  // namespace canopy
