/*
 * Checks that pointer, touch and key events turn into the right state for each frame. Events are
 * handed over first and take effect together when the next Tick runs; the getters and
 * InputSystem's state then answer for that frame until the one after. Scripts of Act values, one
 * Frame per tick, can be played through Input's inject calls or as SDL events, handled directly or
 * sent through SDL's queue. Other tests cover the translation of single SDL events, devices held
 * back during a playback, what a behaviour sees in Update, and use without an engine.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::EngineTest;

// One scripted happening, in our screen pixels (origin bottom-left).
struct Act {
    // The helpers below fill the members by position, in the order type, x, y, finger, key; moving
    // one would put values in the wrong place or stop the build.
    enum Type { Down, Move, Up, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp } type;
    float x = 0;
    float y = 0;
    int finger = 0;
    KeyCode key = KeyCode::None;
};
using Frame = std::vector<Act>;
using Script = std::vector<Frame>;

Act Down(float x, float y) {
    return {Act::Down, x, y};
}
Act Move(float x, float y) {
    return {Act::Move, x, y};
}
Act Up(float x, float y) {
    return {Act::Up, x, y};
}
Act FingerDown(int f, float x, float y) {
    return {Act::TouchDown, x, y, f};
}
Act FingerMove(int f, float x, float y) {
    return {Act::TouchMove, x, y, f};
}
Act FingerUp(int f, float x, float y) {
    return {Act::TouchUp, x, y, f};
}
Act Press(KeyCode k) {
    return {Act::KeyDown, 0, 0, 0, k};
}
Act Release(KeyCode k) {
    return {Act::KeyUp, 0, 0, 0, k};
}

// Hands the act over as it stands: Input takes the same pixels as the script, so no conversion is
// needed. Nothing shows in the getters until a Tick follows.
void Inject(const Act& a) {
    switch (a.type) {
        case Act::Down:
            Input::InjectPointerDown({a.x, a.y});
            break;
        case Act::Move:
            Input::InjectPointerMove({a.x, a.y});
            break;
        case Act::Up:
            Input::InjectPointerUp({a.x, a.y});
            break;
        case Act::TouchDown:
            Input::InjectTouchDown(a.finger, {a.x, a.y});
            break;
        case Act::TouchMove:
            Input::InjectTouchMove(a.finger, {a.x, a.y});
            break;
        case Act::TouchUp:
            Input::InjectTouchUp(a.finger, {a.x, a.y});
            break;
        case Act::KeyDown:
            Input::InjectKeyDown(a.key);
            break;
        case Act::KeyUp:
            Input::InjectKeyUp(a.key);
            break;
    }
}

// ToSdl flips and scales by this size, and the scripted runs do not set another, so a new engine
// has to start with the same screen size or the SDL runs would give other positions than the
// injected one.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

SDL_Keycode SdlKey(KeyCode k) {
    switch (k) {
        case KeyCode::Escape:
            return SDLK_ESCAPE;
        case KeyCode::Space:
            return SDLK_SPACE;
        case KeyCode::F11:
            return SDLK_F11;
        case KeyCode::Q:
            return SDLK_q;
        default:
            ADD_FAILURE() << "no SDL key in this test for key " << static_cast<int>(k);
            return SDLK_UNKNOWN;
    }
}

// The same happening as a desktop event, in SDL's window coordinates (y down from the top row) or
// normalised finger coordinates.
SDL_Event ToSdl(const Act& a) {
    SDL_Event e{};
    const int wx = static_cast<int>(a.x);
    // Rows count from 0, so the bottom one is 1279 and the flip needs the extra 1: a script y of
    // 640 becomes row 1280 - 1 - 640 = 639, and flipping it again gives 640.
    const int wy = kHeight - 1 - static_cast<int>(a.y);
    switch (a.type) {
        case Act::Down:
        case Act::Up:
            e.type = a.type == Act::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
            e.button.x = wx;
            e.button.y = wy;
            break;
        case Act::Move:
            e.type = SDL_MOUSEMOTION;
            e.motion.which = 0;
            e.motion.x = wx;
            e.motion.y = wy;
            break;
        case Act::TouchDown:
        case Act::TouchMove:
        case Act::TouchUp:
            e.type = a.type == Act::TouchDown ? SDL_FINGERDOWN
                     : a.type == Act::TouchUp ? SDL_FINGERUP
                                              : SDL_FINGERMOTION;
            e.tfinger.fingerId = a.finger;
            // SDL gives finger positions as fractions of the window, so there is no last row to
            // allow for: y 320 is a quarter of the way up and becomes 1 - 320 / 1280 = 0.75 from
            // the top.
            e.tfinger.x = a.x / kWidth;
            e.tfinger.y = 1.0f - a.y / kHeight;
            break;
        case Act::KeyDown:
        case Act::KeyUp:
            e.type = a.type == Act::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = SdlKey(a.key);
            break;
    }
    return e;
}

enum class Source { Injected, SdlDirect, SdlQueue };

class InputTest : public EngineTest {
protected:
    InputSystem& system() { return engine().GetSystem<InputSystem>(); }

    // Runs the script one frame per entry, handing each frame's acts in before the frame.
    std::vector<InputFrameState> Run(const Script& script, Source source) {
        std::vector<InputFrameState> frames;
        for (const Frame& frame : script) {
            for (const Act& a : frame) {
                if (source == Source::Injected) {
                    Inject(a);
                } else if (source == Source::SdlDirect) {
                    system().HandleSdlEvent(ToSdl(a));
                } else {
                    SDL_Event e = ToSdl(a);
                    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
                }
            }
            // The queue is emptied before Tick, so that a frame's events land in that frame and
            // not in a later one.
            if (source == Source::SdlQueue) {
                SDL_Event e;
                while (SDL_PollEvent(&e) != 0) system().HandleSdlEvent(e);
            }
            Tick();
            frames.push_back(system().state());
        }
        return frames;
    }
};

// down and up tell that a press or release happened in the frame; held is also true for a press
// that was released before its own frame ended.
struct PointerExpect {
    bool down;
    bool held;
    bool up;
    float x;
    float y;
};

struct PointerCase {
    std::string name;
    Script script;
    std::vector<PointerExpect> frames;
};

TEST_F(InputTest, PrimaryPointerPerFrame) {
    // A release followed by a new press in one frame sets all three flags and leaves the button
    // held, so the frame after reads held alone. A release with no press sets none of them but
    // still moves the pointer.
    const std::vector<PointerCase> cases = {
        {"press and release in one frame report all three",
         {{Down(100, 200), Up(110, 210)}, {}},
         {{true, true, true, 110, 210}, {false, false, false, 110, 210}}},
        {"press, drag, still, release",
         {{Down(10, 20)}, {Move(30, 40)}, {}, {Up(50, 60)}, {}},
         {{true, true, false, 10, 20},
          {false, true, false, 30, 40},
          {false, true, false, 30, 40},
          {false, false, true, 50, 60},
          {false, false, false, 50, 60}}},
        {"release and new press in one frame",
         {{Down(1, 1)}, {Up(2, 2), Down(3, 3)}, {}},
         {{true, true, false, 1, 1}, {true, true, true, 3, 3}, {false, true, false, 3, 3}}},
        {"release without press is nothing", {{Up(5, 5)}}, {{false, false, false, 5, 5}}},
        {"first touch drives the pointer, a second finger does not",
         {{FingerDown(1, 100, 100)},
          {FingerDown(2, 300, 300), FingerMove(2, 310, 310), FingerMove(1, 120, 140)},
          {FingerUp(1, 130, 150)},
          {FingerUp(2, 320, 320)}},
         {{true, true, false, 100, 100},
          {false, true, false, 120, 140},
          {false, false, true, 130, 150},
          {false, false, false, 130, 150}}},
        {"a tap within one frame presses and releases",
         {{FingerDown(4, 60, 80), FingerUp(4, 60, 80)}, {}},
         {{true, true, true, 60, 80}, {false, false, false, 60, 80}}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a new engine, because the pointer's position and held buttons
        // outlast a frame: one left at (130, 150) would otherwise be where the next case begins.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        ASSERT_EQ(c.script.size(), c.frames.size());
        for (std::size_t i = 0; i < c.script.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            for (const Act& a : c.script[i]) Inject(a);
            Tick();
            const PointerExpect& want = c.frames[i];
            EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
            EXPECT_EQ(Input::GetMouseButton(0), want.held);
            EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
            EXPECT_EQ(Input::mousePosition().x, want.x);
            EXPECT_EQ(Input::mousePosition().y, want.y);
            EXPECT_EQ(Input::mousePosition().z, 0.0f);
        }
    }
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    using P = TouchPhase;
    const Script script = {
        {FingerDown(7, 10, 10)}, {}, {FingerMove(7, 20, 30), FingerDown(9, 200, 200), FingerUp(9, 210, 220)},
        {FingerUp(7, 25, 35)},   {},
    };
    // Finger 9 lands and lifts within the third frame. It is reported as Began at its last
    // position, (210, 220), and as Ended one frame later with no event of its own, so a reader
    // that looks once a frame sees both phases.
    const std::vector<std::vector<Touch>> want = {
        {{7, {10, 10}, P::Began}},
        {{7, {10, 10}, P::Stationary}},
        {{7, {20, 30}, P::Moved}, {9, {210, 220}, P::Began}},
        {{7, {25, 35}, P::Ended}, {9, {210, 220}, P::Ended}},
        {},
    };
    const std::vector<InputFrameState> frames = Run(script, Source::Injected);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(frames[i].touches, want[i]);
    }
    // The readers answer from the same frame state.
    EXPECT_EQ(Input::touchCount(), 0);
    Input::InjectTouchDown(3, {5, 6});
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0), (Touch{3, {5, 6}, P::Began}));
    EXPECT_EQ(Input::GetTouch(1), Touch{});
    EXPECT_EQ(Input::GetTouch(-1), Touch{});
}

TEST_F(InputTest, KeysGoDownOnceAndStayHeldUntilReleased) {
    Input::InjectKeyDown(KeyCode::Space);
    Input::InjectKeyDown(KeyCode::Space);  // a second down while held is no new press
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Tick();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Three events for one frame: the end of a long hold and a whole tap. Both keys end the frame
    // released, yet only the tap, which began in it, still reads as held.
    Input::InjectKeyUp(KeyCode::Space);
    Input::InjectKeyDown(KeyCode::Escape);
    Input::InjectKeyUp(KeyCode::Escape);
    Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // A tap within one frame reads down, held and up.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

// A press, drag and release, a touch drag with a second finger, and keys, through every source.
TEST_F(InputTest, InjectedAndSdlEventsGiveTheSameFrames) {
    // The finger positions are multiples of an eighth of the screen, such as 90 / 720 = 0.125 and
    // 960 / 1280 = 0.75. Floats hold these fractions exactly, so the way through SDL's normalised
    // coordinates loses nothing and the states can be compared for equality.
    const Script script = {
        {Down(360, 640)},
        {Move(380, 600), Press(KeyCode::Escape)},
        {Move(400, 560)},
        {Up(420, 520), Release(KeyCode::Escape)},
        {Down(100, 100), Up(100, 100), Press(KeyCode::F11), Release(KeyCode::F11)},
        {FingerDown(1, 180, 320)},
        {FingerMove(1, 360, 640), FingerDown(2, 540, 960)},
        {FingerUp(1, 90, 160), Press(KeyCode::Q)},
        {FingerUp(2, 540, 960)},
        {},
    };
    const std::vector<InputFrameState> injected = Run(script, Source::Injected);

    engine_.reset();
    engine_ = std::make_unique<Engine>();
    const std::vector<InputFrameState> direct = Run(script, Source::SdlDirect);

    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    const std::vector<InputFrameState> queued = Run(script, Source::SdlQueue);
    SDL_Quit();

    ASSERT_EQ(injected.size(), script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(injected[i] == direct[i]);
        EXPECT_TRUE(injected[i] == queued[i]);
    }
    // The recorded frames carry the script (so the comparison is not between empty states).
    EXPECT_TRUE(injected[0].buttonDown[0]);
    EXPECT_EQ(injected[2].pointer.y, 560.0f);
    EXPECT_TRUE(injected[1].keyDown.test(static_cast<std::size_t>(KeyCode::Escape)));
    EXPECT_EQ(injected[6].touches.size(), 2u);
}

TEST_F(InputTest, SdlTranslation) {
    system().SetScreenSize(100, 50);
    SDL_Event e{};
    // Right and middle buttons are 1 and 2; y flips about the window height.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 0;
    system().HandleSdlEvent(e);
    e.button.button = SDL_BUTTON_MIDDLE;
    system().HandleSdlEvent(e);
    // The mouse SDL makes up from a touch must not press the pointer a second time.
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    system().HandleSdlEvent(e);
    // Key repeats are no new presses.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.repeat = 1;
    system().HandleSdlEvent(key);
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // Row 0 of a window 50 high: 50 - 1 - 0 = 49.
    EXPECT_EQ(Input::mousePosition().y, 49.0f);

    // A resized window changes the flip.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 200;
    resize.window.data2 = 300;
    // data1 is the new width and data2 the new height. The motion after it is flipped by the new
    // height with no frame between: 300 - 1 - 100 = 199.
    system().HandleSdlEvent(resize);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 20;
    motion.motion.y = 100;
    system().HandleSdlEvent(motion);
    Tick();
    EXPECT_EQ(Input::mousePosition().x, 20.0f);
    EXPECT_EQ(Input::mousePosition().y, 199.0f);
}

// Reads the pointer in Update the way the game controller does.
class PointerWatcher : public Behaviour {
public:
    // One entry per frame, D for down, H for held and U for up in that order; an empty string is a
    // frame without any of them.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetMouseButtonDown(0))
            s += "D";
        if (Input::GetMouseButton(0))
            s += "H";
        if (Input::GetMouseButtonUp(0))
            s += "U";
        seen.push_back(s);
        // The entry for this frame has just been added, so the size is the frame's number counted
        // from 1. The default of -1 matches no frame.
        if (injectOnFrame == static_cast<int>(seen.size()))
            Input::InjectPointerUp({0, 0});
    }
    int injectOnFrame = -1;
};

// A playback holds the devices back and posts recorded events; a recording sees every event a frame
// applies, whoever posted it.
TEST_F(InputTest, HeldDevicesReachNothingWhilePostedEventsPlay) {
    std::vector<std::vector<InputEvent::Kind>> seen;
    // The callback holds a reference to the local seen, while the engine belongs to the fixture
    // and outlasts the test body; it is cleared at the end so that no later frame can call it.
    system().onFrameEvents = [&seen](const std::vector<InputEvent>& events) {
        // Adds a row before looking at the events, so a frame without any still counts.
        auto& frame = seen.emplace_back();
        for (const InputEvent& e : events) frame.push_back(e.kind);
    };
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;

    // Holding stops the events from HandleSdlEvent only; injected ones still reach the frame,
    // which is why P is read below and the press and Escape are not.
    system().HoldDeviceEvents(true);
    system().HandleSdlEvent(press);
    system().HandleSdlEvent(escape);
    Input::InjectKeyDown(KeyCode::P);
    Tick();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
    // The key pressed meanwhile is told once to whoever runs the playback.
    EXPECT_TRUE(system().TakeHeldKeyDown(KeyCode::Escape));
    EXPECT_FALSE(system().TakeHeldKeyDown(KeyCode::Escape));
    EXPECT_FALSE(system().TakeHeldKeyDown(KeyCode::Return));

    // Lifting the hold does not replay what was held back: the press has to be sent again, and the
    // recorded kinds show just that one.
    system().HoldDeviceEvents(false);
    system().HandleSdlEvent(press);
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(system().TakeHeldKeyDown(KeyCode::Escape));
    Tick();
    const std::vector<std::vector<InputEvent::Kind>> expected = {
        {InputEvent::Kind::KeyDown}, {InputEvent::Kind::PointerDown}, {}};
    EXPECT_EQ(seen, expected);
    system().onFrameEvents = nullptr;
}

TEST_F(InputTest, BehavioursSeeTheFrameLatchedAtItsStart) {
    auto& watcher = GameObject::Create("watcher").AddComponent<PointerWatcher>();
    watcher.injectOnFrame = 3;  // a release injected during Update is seen next frame
    Tick();
    // Handed over before the second frame, which reads DH. The third reads H and injects the
    // release during its Update, so U appears only in the fourth.
    Input::InjectPointerDown({1, 1});
    Tick(3);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"", "DH", "H", "U"}));
    Tick();
    EXPECT_EQ(watcher.seen.back(), "");
}

TEST(InputWithoutEngine, ReadsNothingAndDropsInjection) {
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    Input::InjectPointerDown({3, 4});
    Input::InjectKeyDown(KeyCode::A);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    // Events injected with no engine are dropped, not kept for the next one: its first frame shows
    // no press.
    Engine engine;
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace canopy
