#pragma once
// Loads skeleton and atlas data by resource path and keeps them by name, builds armatures from
// them, and replaces slot displays with displays from any loaded data. One shared factory serves
// the program (Shared()); tests may make their own.
//
// Names: a skeleton data's name is the one given to the load, else the file's "name"; an atlas's
// name is the one given, else the last part of its resource path. A second load under a name
// already cached returns the cached data without reading the file again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Armature.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TextureAtlasData.h"

namespace canopy {

class ArmatureComponent;
class GameObject;
class Sprite;
class Texture2D;

class SkeletonFactory {
public:
    static constexpr float kSkeletonScale = 0.01f;  // authored pixels to world units

    [[nodiscard]] static SkeletonFactory& Shared();

    // The skeleton data file at `path` ("Skeleton/hero/hero_ske"), parsed with lengths times
    // `scale`. nullptr (and an error in the log) when no such file exists or it does not parse.
    SkeletonData* LoadSkeletonData(std::string_view path, std::string_view name = {},
                                   float scale = kSkeletonScale);
    // Parses and caches skeleton data from text. Throws SkeletonDataError for broken text.
    SkeletonData* ParseSkeletonData(std::string_view json, std::string_view name = {},
                                    float scale = kSkeletonScale);
    // The atlas described by `<path>.atlas.json` (its image `<path>.png`), rectangles times `scale`.
    // nullptr (and an error in the log) when missing or broken.
    TextureAtlasData* LoadAtlasData(std::string_view path, std::string_view name = {}, float scale = 1.0f);
    // Caches atlas data parsed from text, for an image at resource path `imagePath`; with `texture`
    // the sprites are cut from it instead of from the image file.
    TextureAtlasData* ParseAtlasData(std::string_view json, std::string_view name, std::string_view imagePath,
                                     float scale = 1.0f, const std::shared_ptr<Texture2D>& texture = nullptr);
    // Our asset layout for a character or piece `name`: the skeleton "Skeleton/<name>/<name>_ske"
    // and its atlas "Skeleton/<name>/<name>_tex", cached under `name`. False when either is missing
    // or broken: the reason goes to `why` when given (the caller reports it), else to the log.
    bool LoadSkeleton(std::string_view name, std::string* why = nullptr);

    // The sprite `sprite` of the atlas named `atlasName`, its image loaded on first use; nullptr when
    // the atlas or the sprite is missing.
    [[nodiscard]] std::shared_ptr<Sprite> GetSprite(std::string_view atlasName,
                                                    std::string_view sprite) const;

    [[nodiscard]] SkeletonData* GetSkeletonData(std::string_view name) const;
    [[nodiscard]] TextureAtlasData* GetAtlasData(std::string_view name) const;
    // Loaded skeleton data names in load order.
    [[nodiscard]] std::vector<std::string> skeletonDataNames() const;

    // A new armature named `armatureName` from the data named `dataName`. An empty data name
    // searches all loaded data in load order; an empty armature name takes the first armature the
    // data lists (of the first loaded data when both are empty). nullptr when there is no match.
    [[nodiscard]] std::unique_ptr<Armature> BuildArmature(std::string_view armatureName = {},
                                                          std::string_view dataName = {}) const;

    // Shows in `slot`, at `displayIndex` (-1: the index it shows now), a copy of the display named
    // `displayName` of the slot `slotName` of armature `armatureName` of data `dataName`. False (the
    // slot unchanged, a warning in the log) when any of them is missing.
    bool ReplaceSlotDisplay(std::string_view dataName, std::string_view armatureName,
                            std::string_view slotName, std::string_view displayName, Slot& slot,
                            int displayIndex = -1) const;

    // A new scene object named after the armature (or `owner`, when given) carrying a skeleton
    // display component with a new armature (see BuildArmature); nullptr when there is no match
    // (no object is made then).
    ArmatureComponent* BuildArmatureComponent(std::string_view armatureName = {},
                                              std::string_view dataName = {},
                                              GameObject* owner = nullptr) const;

    // Forgets every cached data. Armatures already built keep theirs alive.
    void Clear();

private:
    void Failed(std::string what);
    std::string* why_ = nullptr;  // where a failure's reason goes instead of the log
    struct NamedSkeleton {
        std::string name;
        std::shared_ptr<SkeletonData> data;
    };
    struct NamedAtlas {
        std::string name;
        std::shared_ptr<TextureAtlasData> data;
    };
    [[nodiscard]] const NamedSkeleton* FindSkeleton(std::string_view name) const;

    std::vector<NamedSkeleton> skeletons_;
    std::vector<NamedAtlas> atlases_;
};

}  // namespace canopy
