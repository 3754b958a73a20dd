/*
 * Gets the images, sounds and skeletons of a duel into memory, with the slow decoding kept apart
 * from the shared caches. Locate lists the files not yet cached, Decode turns them into textures
 * and clips without touching the clip cache, and Install moves the results into the caches.
 * ReadAhead starts the first two steps early, and TakeReadAhead hands over the pending result for
 * a later Install. LoadSkeletons and Sound load directly instead.
 */
#include "content/GameResources.h"

#include <map>

#include "game/duel/GameSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/RunAhead.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/skeleton/TextureAtlasData.h"

namespace canopy {
namespace {

// Keyed by the bare sound name, without the "sound/" folder. The transparent std::less<> lets
// Locate look up a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Clips() {
    // process-lifetime: clips decoded from the packaged sounds, the same for every run
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

// The size test must come first: for a text shorter than the tail, the unsigned subtraction would
// wrap around.
bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const std::vector<std::string_view>& GameResources::Images() {
    // The world's and the duel's atlases, the background, the level bar, and the skeletons of the
    // hero and the first enemy, drawn from the first frame of a duel.
    static const std::vector<std::string_view> images{"Image/world",
                                                      "Image/duel",
                                                      "Image/world/bg/tile",
                                                      "Image/ui/jindu",
                                                      "Skeleton/hero/hero_tex",
                                                      "Skeleton/hnpc_m/hnpc_m_tex"};
    return images;
}

const std::vector<std::string_view>& GameResources::Sounds() {
    static const std::vector<std::string_view> sounds{GameSound::Click, GameSound::MainMusic,
                                                      GameSound::DuelMusic};
    return sounds;
}

const std::vector<std::string_view>& GameResources::Skeletons() {
    static const std::vector<std::string_view> skeletons{
        "hero",  "hnpc_m", "hnpc_s", "boss",    "BowFire2", "BowFire3", "BowFire4",
        "Fire2", "Fire3",  "Fire4",  "Gesture", "HintUI",   "Splash"};
    return skeletons;
}

// Stops with a ResourceReadError at the first skeleton that fails; those before it in the list
// stay loaded.
void GameResources::LoadSkeletons() {
    SkeletonFactory& factory = SkeletonFactory::Shared();
    for (std::string_view name : Skeletons()) {
        if (std::string why; !factory.LoadSkeleton(name, &why)) {
            throw ResourceReadError("the skeleton \"" + std::string(name) + "\" cannot be loaded: " + why);
        }
        // The image the atlas cuts its sprites from, checked against the description.
        TextureAtlasData* atlas = factory.GetAtlasData(name);
        // Sprites already attached are kept, so they are not loaded a second time.
        if (atlas != nullptr && !atlas->sprites) {
            atlas->sprites = SpriteAtlas::Load(atlas->imagePath);
            if (!atlas->sprites) {
                throw ResourceReadError("the skeleton \"" + std::string(name) + "\" has no image " +
                                        atlas->imagePath + ".png");
            }
        }
    }
}

// A file that cannot be found is left out rather than reported, and so is an image whose file is
// not a PNG. An empty result means there is nothing to decode.
std::vector<GameResources::File> GameResources::Locate() {
    std::vector<File> files;
    for (std::string_view image : Images()) {
        if (Texture2D::Cached(image)) {
            continue;
        }
        if (auto file = Resources::FindFile(image); file && EndsWith(*file, ".png")) {
            files.push_back({std::string(image), *file, false});
        }
    }
    for (std::string_view name : Sounds()) {
        if (Clips().count(name) != 0) {
            continue;
        }
        const std::string path = "sound/" + std::string(name);
        if (auto file = Resources::FindFile(path)) {
            // Stores the bare name, not `path`, because Install uses it as the key in Clips().
            files.push_back({std::string(name), *file, true});
        }
    }
    return files;
}

namespace {

// Invalid until ReadAhead fills it, and again once TakeReadAhead has moved it out.
std::future<GameResources::Decoded>& Ahead() {
    // process-lifetime: the one decoding started ahead at program start, taken by its first use
    static std::future<GameResources::Decoded> ahead;
    return ahead;
}

// Throws at the first unreadable or undecodable file, which discards everything decoded so far in
// this call.
GameResources::Decoded DecodeInTurn(const std::vector<GameResources::File>& files) {
    GameResources::Decoded decoded;
    for (const GameResources::File& f : files) {
        if (f.sound) {
            std::string why;
            const auto bytes = Resources::ReadFile(f.file, &why);
            if (!bytes) {
                throw ResourceReadError(why);
            }
            auto clip = AudioClip::Decode(f.path, *bytes, &why);
            if (clip == nullptr) {
                throw ResourceReadError("cannot decode the sound " + f.file + ": " + why);
            }
            decoded.sounds.emplace_back(f.path, std::move(clip));
        } else {
            std::string why;
            auto texture = Texture2D::LoadFile(f.file, &why);
            if (texture == nullptr) {
                throw ResourceReadError(why);
            }
            decoded.textures.emplace_back(f.path, std::move(texture));
        }
    }
    return decoded;
}

}  // namespace

GameResources::Decoded GameResources::Decode(const std::vector<File>& files) {
    std::vector<File> images;
    std::vector<File> sounds;
    for (const File& f : files) {
        (f.sound ? sounds : images).push_back(f);
    }
    // Declared after `sounds` on purpose: locals are destroyed in reverse order, so the future
    // waits for its job while the vector that job reads by reference still exists.
    std::future<Decoded> heard;
    if (!sounds.empty()) {
        heard = RunAhead([&sounds] { return DecodeInTurn(sounds); });
    }
    Decoded decoded = DecodeInTurn(images);  // on an exception the sounds' future waits for its job
    // get() also rethrows a failure from the sound job, so the caller sees errors from both halves
    // the same way.
    if (heard.valid()) {
        decoded.sounds = heard.get().sounds;
    }
    return decoded;
}

void GameResources::ReadAhead() {
    if (!Ahead().valid()) {
        // The capture runs Locate on the calling thread, before the job starts, so the caches are
        // consulted there and the job only works on its own list.
        Ahead() = RunAhead([files = Locate()] { return Decode(files); });
    }
}

// Leaves nothing behind, so a second call returns an invalid future, as does a call without a
// ReadAhead before it. Check valid() before get().
std::future<GameResources::Decoded> GameResources::TakeReadAhead() {
    return std::move(Ahead());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, as its images and sounds are moved out
void GameResources::Install(Decoded decoded) {
    for (auto& [path, texture] : decoded.textures) {
        Texture2D::Adopt(path, std::move(texture));
    }
    for (auto& [name, clip] : decoded.sounds) {
        // emplace does not overwrite: if Sound loaded the same name in the meantime, that clip
        // stays and the new one is dropped.
        Clips().emplace(name, std::move(clip));
    }
}

// Loads on first request and shares the clip afterwards. A load that yields null leaves the slot
// empty, so the next call tries again.
std::shared_ptr<AudioClip> GameResources::Sound(const std::string& name) {
    auto& clip = Clips()[name];
    if (!clip) {
        clip = AudioClip::Load("sound/" + name);
    }
    return clip;
}

}  // namespace canopy
