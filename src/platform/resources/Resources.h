#pragma once
// Packaged resources by resource path: "/"-separated, relative to the resource root, without file
// extension ("Prefab/Arrow", "GameConfigData/LevelData.json" for the file LevelData.json.txt).
//
// Templates are inactive object trees built on first request by builder functions registered under
// their path (the game's content registers them) and kept in a scene that never goes live; copy them
// with Object::Instantiate. Text and binary assets are files under the asset roots: the source
// assets/ folder and the build's generated assets (CANOPY_ASSETS and CANOPY_BUILD_ASSETS, or the
// folders baked in at build time, or ./assets). With CANOPY_RESOURCE_LOG naming a file, each asset
// path a lookup finds is written there once, a line each (what a run reads).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class GameObject;
class Scene;

class Resources {
public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    // Registers the builder of the template at `path`; the root it receives is named after the last
    // part of the path and may be renamed. Registering a path again replaces the builder and drops a
    // template already built from the old one.
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    // The template at `path`, built on first request; nullptr when no template is registered there.
    [[nodiscard]] static GameObject* Load(std::string_view path);
    [[nodiscard]] static bool HasTemplate(std::string_view path);
    // Drops built templates (builders stay registered); the next Load builds afresh.
    static void ClearTemplates();

    // The bytes of the asset at `path` (any extension), or nothing when no such file exists.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // The bytes of the file `file` (a full path, as FindFile gives), or nothing when it cannot be
    // read or holds more than kMaxFileBytes (`why`, when given, then says which, naming the file).
    // Touches no state: safe on any thread.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& file,
                                                                           std::string* why = nullptr);
    // No asset of the game comes near this; a file past it is not one.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    // The full file path of the asset at `path`, or nothing.
    [[nodiscard]] static std::optional<std::string> FindFile(std::string_view path);
    // Every asset resource path found under the roots (sorted).
    [[nodiscard]] static std::vector<std::string> AssetPaths();
    [[nodiscard]] static bool Exists(std::string_view path);

    // Asset roots, searched in order. SetAssetRoots replaces the defaults (tests use small fixtures).
    static void SetAssetRoots(std::vector<std::string> roots);
    [[nodiscard]] static std::vector<std::string> AssetRoots();
    // Forgets the asset index so files added since are found.
    static void Rescan();
    // Builds the asset index now (otherwise the first lookup does). Once it is built, lookups only
    // read it and may come from several threads at once.
    static void Index();

    // The scene that holds templates; never live.
    static Scene& TemplateScene();
};

}  // namespace canopy
