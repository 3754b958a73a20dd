#pragma once
// The images and sounds the game scene shows and plays from its first frames, read and decoded
// ahead of need, off the main thread:
//
//   auto files = GameResources::Locate();                  // main thread: finds the files
//   GameResources::Decoded d = GameResources::Decode(files);  // any thread: reads and decodes
//   GameResources::Install(std::move(d));                  // main thread: where the scene finds them
//
// Decode touches no cache and no scene object; Install files the textures where Texture2D::Load
// finds them and the sounds where GameResources::Sound does. What is already decoded is not
// located again; a resource without a file is left out (whoever asks for it later reports it).
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/AssetError.h"

namespace canopy {

class AudioClip;
class Texture2D;

// A located file that could not be read or decoded.
class ResourceReadError : public AssetError {
public:
    using AssetError::AssetError;
};

class GameResources {
public:
    struct File {
        std::string path;  // resource path ("Image/world", "sound/music_main")
        std::string file;  // where it is
        bool sound = false;
    };
    struct Decoded {
        std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> textures;
        std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> sounds;
    };

    // The images (resource paths of PNGs) and sounds (names under sound/) decoded ahead.
    static const std::vector<std::string_view>& Images();
    static const std::vector<std::string_view>& Sounds();

    [[nodiscard]] static std::vector<File> Locate();
    // Reads and decodes, the sounds on a thread of their own beside the images. Throws
    // ResourceReadError naming a file that cannot be read or decoded.
    [[nodiscard]] static Decoded Decode(const std::vector<File>& files);
    static void Install(Decoded decoded);

    // Locates now and starts decoding on a worker, for a build that comes later (the program
    // starts this before it opens its window); TakeReadAhead hands the job over, once (an invalid
    // future when none was started).
    static void ReadAhead();
    [[nodiscard]] static std::future<Decoded> TakeReadAhead();

    // The skeletons the game scene dresses its characters and pieces in.
    static const std::vector<std::string_view>& Skeletons();
    // Loads each of them (its data, its atlas description and the atlas's image) into the shared
    // skeleton factory, so that a damaged one stops the build instead of leaving a character
    // invisible. Throws ResourceReadError saying why for the first that is missing or broken.
    static void LoadSkeletons();

    // The game's sound `name` (under sound/), decoded once for the process: scenes are built again
    // and again in tests. nullptr when there is no such sound.
    [[nodiscard]] static std::shared_ptr<AudioClip> Sound(const std::string& name);
};

}  // namespace canopy
