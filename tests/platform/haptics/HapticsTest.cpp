/*
 * Checks the static Haptics front by swapping the backend underneath it. Four tests install a
 * recording backend, send impacts through Haptics and read back what arrived. The last test runs
 * the default backend against a virtual SDL controller, whose rumble callback stores the motor
 * strengths it is given. The backend outlives a single test, so the fixture resets it after each
 * one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/haptics/SdlRumbleBackend.h"

namespace canopy {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    // Null puts the default backend back, which the last test relies on too. Without this, a
    // recorder would stay installed for the next test.
    void TearDown() override { Haptics::SetBackend(nullptr); }

    // Haptics takes ownership, so the reference is taken before the move. It is valid until the
    // next SetBackend call, which destroys the recorder.
    RecordingHapticsBackend& Install(bool available = true) {
        auto backend = std::make_unique<RecordingHapticsBackend>(available);
        RecordingHapticsBackend& ref = *backend;
        Haptics::SetBackend(std::move(backend));
        return ref;
    }
};

TEST_F(HapticsTest, ImpactsReachTheBackendInOrderAfterOneInit) {
    RecordingHapticsBackend& rec = Install();
    Haptics::Init();
    Haptics::Init();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::LightImpact();
    EXPECT_EQ(rec.initCount(), 1);
    EXPECT_TRUE(Haptics::IsAvailable());
    EXPECT_EQ(rec.impacts(),
              (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium, HapticImpact::Light}));
}

TEST_F(HapticsTest, AnImpactBeforeInitInitialisesFirst) {
    RecordingHapticsBackend& rec = Install();
    Haptics::MediumImpact();
    EXPECT_EQ(rec.initCount(), 1);
    EXPECT_EQ(rec.impacts(), std::vector<HapticImpact>{HapticImpact::Medium});
}

TEST_F(HapticsTest, ABackendWithNothingToDriveGetsNoImpacts) {
    RecordingHapticsBackend& rec = Install(false);
    Haptics::Init();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    EXPECT_FALSE(Haptics::IsAvailable());
    EXPECT_EQ(rec.initCount(), 1);
    EXPECT_TRUE(rec.impacts().empty());
}

TEST_F(HapticsTest, ANewBackendIsInitialisedAndTheOldOneNoLongerCalled) {
    RecordingHapticsBackend& first = Install();
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::backend(), &first);
    RecordingHapticsBackend& second = Install();  // destroys `first`
    Haptics::MediumImpact();
    // Init was not called for the second backend, so the count of 1 shows that being initialised
    // belongs to the backend and does not carry over from the first.
    EXPECT_EQ(second.initCount(), 1);
    EXPECT_EQ(second.impacts(), std::vector<HapticImpact>{HapticImpact::Medium});
}

// A virtual game controller that records what its motors were told.
struct Motors {
    std::vector<std::pair<Uint16, Uint16>> calls;
    // SDL calls this through a plain C function pointer, so it is static and gets its object back
    // from userdata. The duration is not passed on here, which is why the test compares durations
    // on the constants instead.
    static int SDLCALL Rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<Motors*>(self)->calls.emplace_back(low, high);
        return 0;
    }
};

// Returns the device index, or a negative number on failure. SDL keeps the address of motors, so
// it must outlive the attached device.
int AttachVirtualController(Motors& motors) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &motors;
    desc.Rumble = &Motors::Rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(HapticsTest, DefaultBackendRumblesAnAttachedControllerAndIsQuietWithout) {
    Haptics::SetBackend(nullptr);
    Haptics::Init();
    // Available although no controller is attached yet: it means rumble can be driven, while
    // HasController tells whether a pad is there now.
    ASSERT_TRUE(Haptics::IsAvailable()) << SDL_GetError();
    auto* sdl = dynamic_cast<SdlRumbleBackend*>(Haptics::backend());
    ASSERT_NE(sdl, nullptr);

    // No controller: nothing to do and nothing breaks.
    Haptics::LightImpact();
    EXPECT_FALSE(sdl->HasController());

    Motors motors;
    const int device = AttachVirtualController(motors);
    ASSERT_GE(device, 0) << SDL_GetError();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    const RumbleEffect light = SdlRumbleBackend::kLight;
    const RumbleEffect medium = SdlRumbleBackend::kMedium;
    ASSERT_EQ(motors.calls.size(), 2u);
    EXPECT_EQ(motors.calls[0], (std::pair<Uint16, Uint16>{light.lowFrequency, light.highFrequency}));
    EXPECT_EQ(motors.calls[1], (std::pair<Uint16, Uint16>{medium.lowFrequency, medium.highFrequency}));
    // Light is the shorter and softer of the two.
    EXPECT_LT(light.durationMs, medium.durationMs);
    EXPECT_LT(light.lowFrequency, medium.lowFrequency);
    EXPECT_LT(light.highFrequency, medium.highFrequency);

    // Unplugged: back to nothing, without touching the closed device.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    SDL_JoystickUpdate();
    // Counted after the detach, so that a difference can come from the impact alone.
    const std::size_t before = motors.calls.size();
    Haptics::MediumImpact();
    EXPECT_FALSE(sdl->HasController());
    EXPECT_EQ(motors.calls.size(), before);
}

}  // namespace
}  // namespace canopy
