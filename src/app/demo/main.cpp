// canopy-demo: the engine on its own, headless. A bow on a branch looses arrows at a swaying target;
// arrows fly on fixed steps, hits and misses are reported by name-delayed calls and routines, and the
// run ends with a summary. It exercises the frame loop the game runs on and needs no display.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

struct Tally {
    int shots = 0;
    int hits = 0;
    int misses = 0;
    int destroyed = 0;
};

// process-lifetime: the demo program's own tally of its one run
Tally g_tally;

class DemoTarget : public Behaviour {
public:
    float swing = 1.5f;
    void Update() override { transform().SetPosition({2.5f, 1.0f + swing * std::sin(Time::time * 1.3f), 0}); }
};

class DemoArrow : public Behaviour {
public:
    Vector3 velocity;
    Ref<GameObject> target;
    static constexpr float kGravity = -9.8f;

    void FixedUpdate() override {
        velocity.y += kGravity * Time::deltaTime;
        transform().Translate(velocity * Time::deltaTime);
        const Vector3 p = transform().position();
        if (target && Vector3::Distance(p, target->transform().position()) < 0.35f) {
            ++g_tally.hits;
            std::printf("  frame %4d  hit  at (%.2f, %.2f)\n", Time::frameCount, p.x, p.y);
            Object::Destroy(gameObject());
            SetEnabled(false);
        } else if (p.y < -7 || p.x > 4) {
            ++g_tally.misses;
            std::printf("  frame %4d  miss at (%.2f, %.2f)\n", Time::frameCount, p.x, p.y);
            Object::Destroy(gameObject());
            SetEnabled(false);
        }
    }
    void OnDestroy() override { ++g_tally.destroyed; }
};

class DemoBow : public Behaviour {
public:
    Ref<GameObject> target;
    DemoBow() { RegisterMethod("Shoot", &DemoBow::Shoot); }

    void Start() override { InvokeRepeating("Shoot", 0.25f, 0.8f); }

    void Shoot() {
        ++g_tally.shots;
        GameObject& arrow = GameObject::Create("Arrow");
        arrow.transform().SetPosition(transform().position());
        auto& a = arrow.AddComponent<DemoArrow>();
        a.target = target;
        // The flat solution of the ballistic equation toward where the target is now, with a hand's
        // wobble; the target keeps swinging, so some arrows miss.
        const Vector3 d = target->transform().position() - transform().position();
        const float speed = 9.0f;
        const float g = -DemoArrow::kGravity;
        const float disc = speed * speed * speed * speed - g * (g * d.x * d.x + 2 * d.y * speed * speed);
        float angle = 0.6f;
        if (disc >= 0) {
            angle = std::atan((speed * speed - std::sqrt(disc)) / (g * d.x));
        }
        angle += Random::Range(-0.06f, 0.06f);
        a.velocity = {speed * std::cos(angle), speed * std::sin(angle), 0};
    }
};

}  // namespace
}  // namespace canopy

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no step handles ends the program with its message
int main(int argc, char** argv) {
    using namespace canopy;
    CLI::App app{"canopy-demo: runs the engine headless on a small scene and reports what happened"};
    int frames = 600;
    unsigned seed = 1;
    app.add_option("--frames", frames, "frames to run (1/60 s each)")->check(CLI::Range(1, 1000000));
    app.add_option("--seed", seed, "seed of the engine's random source");
    CLI11_PARSE(app, argc, argv);

    Engine engine(EngineSettings{seed});
    GameObject& target = GameObject::Create("Target");
    target.AddComponent<DemoTarget>();
    GameObject& bow = GameObject::Create("Bow");
    bow.transform().SetPosition({-2.5f, -2.0f, 0});
    bow.AddComponent<DemoBow>().target = &target;

    std::printf("canopy-demo: %d frames headless, seed %u\n", frames, seed);
    const int ran = HeadlessRunner::Run(engine, {1.0f / 60.0f, frames, {}, {}});
    std::printf("summary: %d frames (%.1f s game time), %d shots, %d hits, %d misses, %d arrows removed\n",
                ran, Time::time, g_tally.shots, g_tally.hits, g_tally.misses, g_tally.destroyed);
    return 0;
}
