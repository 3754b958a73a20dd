/*
 * Keeps parsed skeletons and atlases in two lists searched by name, and builds armatures, sprites
 * and scene components from them. Loading finds the resource, parses its text and adds the result
 * to a list; a name already there wins over new data. Callers get raw pointers into data the lists
 * share with built armatures. Sprite images wait until GetSprite first needs them, unless the
 * atlas was given a texture. Failures in the path-based loads go through Failed, whose target
 * LoadSkeleton can redirect for the length of one call.
 */
#include "platform/skeleton/SkeletonFactory.h"

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/process/ProcessSingleton.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

namespace {
// "Skeleton/hero/hero_tex" gives "hero_tex"; a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The text of the resource at `path`; nothing (and `why` says so) when it is missing or unreadable.
std::optional<std::string> ReadText(std::string_view path, std::string_view what, std::string& why) {
    const auto file = Resources::FindFile(path);
    if (!file) {
        why = std::string(what) + " \"" + std::string(path) + "\" not found";
        return std::nullopt;
    }
    auto bytes = Resources::ReadFile(*file, &why);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}
}  // namespace

SkeletonFactory& SkeletonFactory::Shared() {
    // Kept by the reset registry: the skeletons and atlases parsed from the packaged files are the
    // same for every run.
    return ProcessSingleton<SkeletonFactory, SingletonReset::Kept>::Get();
}

// The result points into the vector, so it must not be kept across a load or Clear, which can move
// or destroy the entries.
const SkeletonFactory::NamedSkeleton* SkeletonFactory::FindSkeleton(std::string_view name) const {
    for (const auto& s : skeletons_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

SkeletonData* SkeletonFactory::LoadSkeletonData(std::string_view path, std::string_view name, float scale) {
    // A given name can be looked up before any file is touched. Without one, the name is known
    // only after parsing, so the second lookup below does the job.
    if (!name.empty()) {
        if (SkeletonData* cached = GetSkeletonData(name)) {
            return cached;
        }
    }
    std::string why;
    auto text = ReadText(path, "skeleton data", why);
    if (!text) {
        Failed(why);
        return nullptr;
    }
    try {
        auto data = SkeletonData::Parse(*text, scale, name, std::string(path) + ".json");
        // The file's own name may already be taken. The earlier data stays, since pointers to it
        // may be in use, and the new parse is dropped.
        if (SkeletonData* cached = GetSkeletonData(data->name)) {
            return cached;
        }
        skeletons_.push_back({data->name, data});
        return data.get();
    } catch (const SkeletonDataError& e) {
        Failed(e.what());
        return nullptr;
    }
}

// Parses before looking in the cache, so broken text throws even when the name is already cached.
SkeletonData* SkeletonFactory::ParseSkeletonData(std::string_view json, std::string_view name, float scale) {
    auto data = SkeletonData::Parse(json, scale, name);
    if (SkeletonData* cached = GetSkeletonData(data->name)) {
        return cached;
    }
    skeletons_.push_back({data->name, data});
    return data.get();
}

TextureAtlasData* SkeletonFactory::LoadAtlasData(std::string_view path, std::string_view name, float scale) {
    // The atlas name never comes from the file, so the cache can be checked before reading in
    // every case.
    const std::string atlasName = name.empty() ? LastPart(path) : std::string(name);
    if (TextureAtlasData* cached = GetAtlasData(atlasName)) {
        return cached;
    }
    // Resource paths drop the last extension: "<path>.atlas.json" is the resource "<path>.atlas".
    const std::string description = std::string(path) + ".atlas";
    std::string why;
    auto text = ReadText(description, "atlas data", why);
    if (!text) {
        Failed(why);
        return nullptr;
    }
    try {
        // The resource path without ".atlas" doubles as the image path, from which GetSprite later
        // loads the sprites.
        return ParseAtlasData(*text, atlasName, path, scale);
    } catch (const TextureAtlasError& e) {
        Failed(e.what());
        return nullptr;
    }
}

TextureAtlasData* SkeletonFactory::ParseAtlasData(std::string_view json, std::string_view name,
                                                  std::string_view imagePath, float scale,
                                                  const std::shared_ptr<Texture2D>& texture) {
    // When the name is cached, the text and texture passed in are ignored.
    if (TextureAtlasData* cached = GetAtlasData(name)) {
        return cached;
    }
    auto atlas = TextureAtlasData::Parse(json, std::string(name), std::string(imagePath), scale,
                                         std::string(imagePath) + ".atlas.json");
    // With a texture the sprites are cut now. Otherwise sprites stays unset, which GetSprite takes
    // as the sign to load the image.
    if (texture) {
        atlas->sprites = SpriteAtlas::FromJson(texture, json, std::string(imagePath));
    }
    atlases_.push_back({std::string(name), atlas});
    return atlas.get();
}

SkeletonData* SkeletonFactory::GetSkeletonData(std::string_view name) const {
    const NamedSkeleton* s = FindSkeleton(name);
    return s != nullptr ? s->data.get() : nullptr;
}

TextureAtlasData* SkeletonFactory::GetAtlasData(std::string_view name) const {
    for (const auto& a : atlases_) {
        if (a.name == name) {
            return a.data.get();
        }
    }
    return nullptr;
}

std::vector<std::string> SkeletonFactory::skeletonDataNames() const {
    std::vector<std::string> names;
    for (const auto& s : skeletons_) {
        names.push_back(s.name);
    }
    return names;
}

std::unique_ptr<Armature> SkeletonFactory::BuildArmature(std::string_view armatureName,
                                                         std::string_view dataName) const {
    for (const auto& s : skeletons_) {
        // A given data name skips every other entry. With an empty one the loop goes on until some
        // data has the armature, so the earliest loaded match wins.
        if (!dataName.empty() && s.name != dataName) {
            continue;
        }
        // front() needs at least one armature, which SkeletonData::Parse guarantees by refusing
        // data without any.
        ArmatureData* a =
            armatureName.empty() ? s.data->armatures.front().get() : s.data->GetArmature(armatureName);
        if (a != nullptr) {
            // The armature shares ownership of the data, because the ArmatureData it refers to
            // lives inside it.
            return std::make_unique<Armature>(s.data, *a);
        }
    }
    return nullptr;
}

bool SkeletonFactory::ReplaceSlotDisplay(std::string_view dataName, std::string_view armatureName,
                                         std::string_view slotName, std::string_view displayName, Slot& slot,
                                         int displayIndex) const {
    // Each step passes a miss on as null or -1, so one check at the end covers all four names. An
    // empty data name does not search all data here, unlike in BuildArmature.
    const NamedSkeleton* s = FindSkeleton(dataName);
    const ArmatureData* a = s != nullptr ? s->data->GetArmature(armatureName) : nullptr;
    const int slotIndex = a != nullptr ? a->FindSlot(slotName) : -1;
    const SlotData* slotData = slotIndex >= 0 ? &a->slots[static_cast<std::size_t>(slotIndex)] : nullptr;
    const int display = slotData != nullptr ? slotData->FindDisplay(displayName) : -1;
    if (display < 0) {
        Debug::LogWarning("no display \"" + std::string(displayName) + "\" in slot \"" +
                          std::string(slotName) + "\" of armature \"" + std::string(armatureName) +
                          "\" of data \"" + std::string(dataName) + "\"");
        return false;
    }
    slot.ReplaceDisplay(slotData->displays[static_cast<std::size_t>(display)], displayIndex);
    return true;
}

// For "hero" this reads Skeleton/hero/hero_ske and then hero_tex. The atlas is not tried when the
// skeleton fails, so `why` holds the first reason. If only the atlas fails, the skeleton stays
// cached.
bool SkeletonFactory::LoadSkeleton(std::string_view name, std::string* why) {
    const std::string base = "Skeleton/" + std::string(name) + "/" + std::string(name);
    // Failed writes through this pointer. It is cleared again below because the caller's string
    // may not outlive the call.
    why_ = why;
    const bool skeleton = LoadSkeletonData(base + "_ske", name) != nullptr;
    const bool atlas = skeleton && LoadAtlasData(base + "_tex", name) != nullptr;
    why_ = nullptr;
    return skeleton && atlas;
}

std::shared_ptr<Sprite> SkeletonFactory::GetSprite(std::string_view atlasName,
                                                   std::string_view sprite) const {
    TextureAtlasData* atlas = GetAtlasData(atlasName);
    if (atlas == nullptr) {
        return nullptr;
    }
    // The loaded sprites are kept in the shared atlas data, which this const method can change
    // because it is held by pointer. A failed load leaves sprites unset, so the next call tries
    // again.
    if (!atlas->sprites) {
        atlas->sprites = SpriteAtlas::Load(atlas->imagePath);
        if (!atlas->sprites) {
            return nullptr;
        }
    }
    return atlas->sprites->GetSprite(sprite);
}

ArmatureComponent* SkeletonFactory::BuildArmatureComponent(std::string_view armatureName,
                                                           std::string_view dataName,
                                                           GameObject* owner) const {
    // Built before any object is created, so a name without a match leaves no empty object in the
    // scene.
    auto armature = BuildArmature(armatureName, dataName);
    if (!armature) {
        Debug::LogWarning("no armature \"" + std::string(armatureName) + "\" in skeleton data \"" +
                          std::string(dataName) + "\"");
        return nullptr;
    }
    GameObject& object = owner != nullptr ? *owner : GameObject::Create(armature->name());
    auto& component = object.AddComponent<ArmatureComponent>();
    component.SetArmature(std::move(armature));
    return &component;
}

void SkeletonFactory::Failed(std::string what) {
    if (why_ != nullptr) {
        *why_ = std::move(what);
    } else {
        Debug::LogError(what);
    }
}

// Drops only the factory's share. A raw pointer from an earlier load stays valid only if something
// else, such as a built armature, still owns the data.
void SkeletonFactory::Clear() {
    skeletons_.clear();
    atlases_.clear();
}

}  // namespace canopy
