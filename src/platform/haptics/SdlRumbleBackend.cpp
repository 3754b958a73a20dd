/*
 * Starts SDL's game-controller subsystem and turns each impact into one rumble on a single cached
 * controller handle. Init has to succeed first: until then HasController answers false and Play
 * returns at once. Play checks the handle again at each impact, so unplugging and replugging are
 * noticed without any device events being handled here.
 */
#include "platform/haptics/SdlRumbleBackend.h"

#include <SDL.h>

#include <string>

#include "platform/log/Debug.h"

namespace canopy {

// Closes the controller before its subsystem quits; each step runs only if that resource was
// acquired.
SdlRumbleBackend::~SdlRumbleBackend() {
    if (controller_ != nullptr)
        SDL_GameControllerClose(controller_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumbleBackend::Init() {
    // SDL counts subsystem starts and the destructor quits just once, so a repeated Init must not
    // start it again.
    if (subsystem_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("Haptics: no game-controller support, so no rumble: ") +
                          SDL_GetError());
        return false;
    }
    subsystem_ = true;
    return true;
}

bool SdlRumbleBackend::HasController() {
    if (!subsystem_)
        return false;
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_) == SDL_TRUE)
        return true;
    // The handle of an unplugged controller has to be closed and nulled first, because the scan
    // below runs only while controller_ is null.
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && controller_ == nullptr; ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE)
            controller_ = SDL_GameControllerOpen(i);
    }
    return controller_ != nullptr;
}

void SdlRumbleBackend::Play(HapticImpact impact) {
    if (!HasController())
        return;
    const RumbleEffect& e = impact == HapticImpact::Light ? kLight : kMedium;
    // A controller without motors refuses; that is no fault of the game's, so it stays quiet.
    SDL_GameControllerRumble(controller_, e.lowFrequency, e.highFrequency, e.durationMs);
}

std::unique_ptr<HapticsBackend> MakeDefaultHapticsBackend() {
    return std::make_unique<SdlRumbleBackend>();
}

}  // namespace canopy
