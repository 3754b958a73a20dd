// canopy-skeletonsheet [out.png] — a contact sheet of the characters for looking at the art.
// Row per character: setup pose, flipped setup, then each animation at its middle; the hero's row
// goes on with the drawn bow aimed at -80, 0 and +80 degrees, facing right and then left.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace {

using namespace canopy;

constexpr float kCell = 2.4f;  // world units per cell
// Also the limit on poses per character; main leaves out whatever does not fit in the row.
constexpr int kColumns = 14;
constexpr int kPixelsPerUnit = 50;

// When aim is set, the animation name is ignored; aimDegrees is read only in that case.
struct Pose {
    std::string animation;  // empty: setup pose
    bool flip = false;
    bool aim = false;
    float aimDegrees = 0;
};

// Builds a new component for every cell, poses it and stops it there. If the component cannot be
// built, the cell stays empty and the sheet goes on.
void Place(const std::string& name, const Pose& pose, int row, int column, int rows) {
    ArmatureComponent* c = SkeletonFactory::Shared().BuildArmatureComponent(name, name);
    if (c == nullptr) {
        return;
    }
    // Centres the grid on the origin: column 0 lies at -6.5 * 2.4 = -15.6 and column 13 at 15.6.
    // Rows run downwards, and each figure's origin is put 0.96 below the middle of its cell, so
    // with four rows row 0 is at 2.64.
    const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCell;
    const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * kCell - kCell * 0.4f;
    c->gameObject().transform().SetPosition({x, y, 0});
    c->SetFlipX(pose.flip);
    Armature& a = *c->armature();
    if (pose.aim) {
        a.animation().Play("lagong");
        a.AdvanceTime(1.0f);
        Bone* chest = a.GetBone("shangshen");
        // The offset is in radians, so 80 degrees becomes about 1.396. It is set after the clip
        // has advanced, and the bone is then marked for recalculation so that the turn shows.
        chest->offset.rotation = pose.aimDegrees * 0.0174532924f;
        chest->InvalidUpdate();
    } else if (!pose.animation.empty()) {
        AnimationTrack* t = a.animation().Play(pose.animation);
        // Advances to half the clip, for example 0.6 seconds into one of 1.2. Without a track it
        // advances by 0.
        a.AdvanceTime(t != nullptr ? t->data().duration * 0.5f : 0);
    }
    a.animation().Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "skeleton_sheet.png";
    const std::vector<std::string> characters = {"hero", "hnpc_m", "hnpc_s", "boss"};
    const int rows = static_cast<int>(characters.size());
    // Four rows of 14 cells at 2.4 units and 50 pixels per unit make 1680 x 480.
    const int width = static_cast<int>(kColumns * kCell * static_cast<float>(kPixelsPerUnit));
    const int height =
        static_cast<int>(static_cast<float>(rows) * kCell * static_cast<float>(kPixelsPerUnit));
    // Declared before the window, so it is destroyed after the window that is attached to it.
    Engine engine;
    std::unique_ptr<GameWindow> window;
    try {
        window = std::make_unique<GameWindow>(WindowOptions{"sheet", width, height, true, false});
    } catch (const WindowError& e) {
        std::fprintf(stderr, "no offscreen context: %s\n", e.what());
        return 1;
    }
    window->Attach(engine);
    auto& camera = GameObject::Create(Camera::kMainCameraName).AddComponent<Camera>();
    // The orthographic size is half the visible height: 4.8 units for four rows, which matches the
    // 480 pixels at 50 per unit.
    camera.SetOrthographicSize(static_cast<float>(rows) * kCell * 0.5f);
    camera.SetBackgroundColor(Color::FromBytes(200, 220, 190));

    auto& factory = SkeletonFactory::Shared();
    for (int row = 0; row < rows; ++row) {
        const std::string& name = characters[static_cast<std::size_t>(row)];
        if (!factory.LoadSkeleton(name)) {
            std::fprintf(stderr, "cannot load %s\n", name.c_str());
            return 1;
        }
        std::vector<Pose> poses = {{}, {"", true}};
        for (const std::string& anim : factory.BuildArmature(name, name)->animationNames()) {
            poses.push_back({anim});
        }
        // Adds six aimed poses after the two setup poses, so they all fit in 14 columns only while
        // the hero has at most six animations.
        if (name == "hero") {
            for (const bool flip : {false, true}) {
                for (const float deg : {-80.0f, 0.0f, 80.0f}) {
                    poses.push_back({"", flip, true, deg});
                }
            }
        }
        for (std::size_t i = 0; i < poses.size() && i < static_cast<std::size_t>(kColumns); ++i) {
            Place(name, poses[i], row, static_cast<int>(i), rows);
        }
    }
    // Runs one frame with no time passing, so the poses are drawn as they were set and can then be
    // read back.
    engine.Tick(0);
    const auto frame = engine.GetSystem<RenderSystem>().ReadFrame();
    if (!frame || !frame->WritePng(out)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", out.c_str(), width, height);
    return 0;
}
