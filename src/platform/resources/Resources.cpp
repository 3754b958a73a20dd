#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Debug.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {
namespace fs = std::filesystem;
namespace {

// A builder and the object it last made; built is null until Load runs the builder and again after
// ClearTemplates.
struct TemplateEntry {
    Resources::TemplateBuilder builder;
    Ref<GameObject> built;
};

struct ResourceState {
    std::map<std::string, TemplateEntry, std::less<>> templates;
    std::unique_ptr<Scene> templateScene = std::make_unique<Scene>("Templates", false);
    std::vector<std::string> roots;
    // Tells a list that was chosen, even an empty one, from one not yet worked out, so the
    // defaults never replace an explicit choice.
    bool rootsSet = false;
    // resource path -> file; built on first lookup, dropped by Rescan or SetAssetRoots.
    std::map<std::string, std::string, std::less<>> index;
    bool indexed = false;
};

void DestroyBuiltTemplates(ResourceState& s) {
    for (auto& [path, entry] : s.templates) {
        if (GameObject* built = entry.built.get()) {
            Object::DestroyImmediate(built);
        }
        entry.built = nullptr;
    }
}

ResourceState& State() {
    static ResourceState state;
    // The built templates go, as a program start has built none; the registered builders, the asset
    // roots and the index of the files stay, the same for every run of the process.
    static const bool registered =
        ResetRegistry::Add("Resources templates", [] { DestroyBuiltTemplates(state); });
    (void)registered;
    return state;
}

std::vector<std::string> DefaultRoots() {
    std::vector<std::string> roots;
    auto add = [&](const char* dir) {
        // Unset or empty variables are skipped, and a directory already listed keeps its earlier,
        // stronger place. Names are compared as text, so two spellings of one directory both stay.
        if (dir != nullptr && *dir != '\0' && std::find(roots.begin(), roots.end(), dir) == roots.end()) {
            roots.emplace_back(dir);
        }
    };
    add(std::getenv("CANOPY_ASSETS"));
    add(std::getenv("CANOPY_BUILD_ASSETS"));
#ifdef CANOPY_SOURCE_ASSET_DIR
    add(CANOPY_SOURCE_ASSET_DIR);
#endif
#ifdef CANOPY_GENERATED_ASSET_DIR
    add(CANOPY_GENERATED_ASSET_DIR);
#endif
    // Relative to the working directory, and last, so the roots above win over it.
    add("assets");
    return roots;
}

// Resource path of a file: relative to its root, "/" separated, the last extension dropped (so
// "GameConfigData/LevelData.json.txt" is "GameConfigData/LevelData.json", as packaged resources name it).
std::string ResourcePathOf(const fs::path& relative) {
    fs::path p = relative;
    p.replace_extension();
    return p.generic_string();
}

// Art sources are inputs of the build, not resources: "Image/ui/jindu" is the PNG the build made
// from jindu.svg, and an atlas folder's atlas.json only tells the packer how to pack it.
bool IsBuildInput(const fs::path& file) {
    return file.extension() == ".svg" || file.filename() == "atlas.json";
}

void BuildIndex() {
    ResourceState& s = State();
    if (s.indexed) {
        return;
    }
    s.index.clear();
    for (const std::string& root : Resources::AssetRoots()) {
        std::error_code ec;
        // A root that does not exist is passed over without an error; default roots need not all
        // be present. The error_code overloads report trouble through ec instead of throwing.
        if (!fs::is_directory(root, ec)) {
            continue;
        }
        for (auto it =
                 fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) {
                break;
            }
            if (!it->is_regular_file(ec) || IsBuildInput(it->path())) {
                continue;
            }
            const fs::path relative = fs::relative(it->path(), root, ec);
            // Earlier roots win: the source assets shadow generated ones of the same name.
            s.index.emplace(ResourcePathOf(relative), it->path().string());
        }
    }
    s.indexed = true;
}

// With CANOPY_RESOURCE_LOG naming a file, every resource path a lookup finds is written there once,
// a line each: what a run reads, for checking a package of the assets against.
class LookupLog {
public:
    static LookupLog& Shared() {
        static LookupLog log;  // process-lifetime: one log for the whole run
        return log;
    }
    void Found(std::string_view path) {
        if (!out_.is_open()) {
            return;
        }
        std::lock_guard lock(mutex_);
        if (seen_.emplace(path).second) {
            out_ << path << std::endl;
        }
    }

private:
    LookupLog() {
        const char* file = std::getenv("CANOPY_RESOURCE_LOG");
        if (file != nullptr && *file != '\0') {
            out_.open(file, std::ios::app);
            if (!out_) {
                Debug::LogError(std::string("cannot write the resource log ") + file);
            }
        }
    }
    std::mutex mutex_;
    std::set<std::string, std::less<>> seen_;
    std::ofstream out_;
};

}  // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    ResourceState& s = State();
    auto it = s.templates.find(path);
    if (it != s.templates.end()) {
        if (GameObject* old = it->second.built.get()) {
            // The object made by the old builder is destroyed so that the next Load runs the new
            // one. Pointers from earlier Loads of this path end here.
            Object::DestroyImmediate(old);
        }
        it->second = {std::move(builder), nullptr};
        return;
    }
    s.templates.emplace(std::move(path), TemplateEntry{std::move(builder), nullptr});
}

bool Resources::HasTemplate(std::string_view path) {
    return State().templates.find(path) != State().templates.end();
}

// Returns the shared template object itself, not a copy, so changes made to it show in every later
// Load of the path. An unregistered path gives nullptr.
GameObject* Resources::Load(std::string_view path) {
    ResourceState& s = State();
    auto it = s.templates.find(path);
    if (it == s.templates.end()) {
        return nullptr;
    }
    if (GameObject* built = it->second.built.get()) {
        return built;
    }
    const std::size_t slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    GameObject& root = s.templateScene->CreateGameObject(name);
    try {
        it->second.builder(root);
    } catch (...) {
        // A builder that throws leaves no half-made object in the scene. As built is still unset,
        // the next Load starts afresh.
        Object::DestroyImmediate(&root);
        throw;
    }
    it->second.built = &root;
    return &root;
}

void Resources::ClearTemplates() {
    DestroyBuiltTemplates(State());
}

std::optional<std::string> Resources::FindFile(std::string_view path) {
    BuildIndex();
    const auto& index = State().index;
    auto it = index.find(path);
    if (it == index.end()) {
        return std::nullopt;
    }
    LookupLog::Shared().Found(path);
    return it->second;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    const auto file = FindFile(path);
    if (!file) {
        return std::nullopt;
    }
    std::string why;
    auto bytes = ReadFile(*file, &why);
    if (!bytes) {
        Debug::LogError(why);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Resources::ReadFile(const std::string& file, std::string* why) {
    const auto refuse = [&](const std::string& what) -> std::optional<std::vector<std::uint8_t>> {
        if (why != nullptr) {
            *why = what;
        }
        return std::nullopt;
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return refuse("cannot read resource file " + file);
    }
    const auto tooLarge = [&] {
        return refuse("resource file " + file + " holds more than the " + std::to_string(kMaxFileBytes) +
                      " bytes an asset may have");
    };
    if (!ec && size > kMaxFileBytes) {
        return tooLarge();
    }
    // Read in pieces up to the cap: a device or a file still growing has no size to trust.
    std::vector<std::uint8_t> bytes;
    std::vector<char> piece(1u << 16);
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + in.gcount());
        if (bytes.size() > kMaxFileBytes) {
            return tooLarge();
        }
    }
    if (in.bad()) {
        return refuse("cannot read resource file " + file);
    }
    return bytes;
}

void Resources::Index() {
    BuildIndex();
}

bool Resources::Exists(std::string_view path) {
    // Templates are checked first, so a path that names one does not cause the asset roots to be
    // scanned.
    return HasTemplate(path) || FindFile(path).has_value();
}

std::vector<std::string> Resources::AssetPaths() {
    BuildIndex();
    std::vector<std::string> paths;
    // The index is an ordered map, so the paths come out sorted and without duplicates.
    for (const auto& [path, file] : State().index) {
        paths.push_back(path);
    }
    return paths;
}

void Resources::SetAssetRoots(std::vector<std::string> roots) {
    ResourceState& s = State();
    s.roots = std::move(roots);
    s.rootsSet = true;
    // The old index is only marked stale here; BuildIndex empties it and scans the new roots at
    // the next lookup.
    s.indexed = false;
}

std::vector<std::string> Resources::AssetRoots() {
    ResourceState& s = State();
    // The environment is read once, at the first call without chosen roots; later changes to those
    // variables have no effect.
    if (!s.rootsSet) {
        s.roots = DefaultRoots();
        s.rootsSet = true;
    }
    return s.roots;
}

void Resources::Rescan() {
    State().indexed = false;
}

Scene& Resources::TemplateScene() {
    return *State().templateScene;
}

}  // namespace canopy
