#pragma once
// The splash scene the game starts on, "LogoSplash", as a designer would lay it out:
//
//   "Canvas"       Canvas and CanvasScaler (720 x 1280, halfway between width and height) with "Panel", the
//                  forest-dark backdrop over the whole screen, and under it "logo" (our mark and
//                  the game's name), hidden until the splash shows it
//   "LogoSplash"   LogoSplash, loading the game scene (GameScene::kName) in the background
#include <string_view>

namespace canopy {

class Engine;
class Scene;

class SplashScene {
public:
    static constexpr std::string_view kName = "LogoSplash";

    // Registers the splash scene; the game scene it hands over to must be registered as well.
    static void Register(Engine& engine);
    // Starts decoding the splash's image on a worker (the program starts this before it opens its
    // window); the next Build takes it over.
    static void ReadAhead();
    static void Build(Scene& scene);
};

}  // namespace canopy
