/*
 * Builds the template behind kEffectGroup: an inactive object whose children are complete particle
 * effects, ready to be copied. Effects() describes them as plain data, a list of Emitter records
 * per effect, and BuildGroup walks that list. BuildEffect puts the first record on the effect's
 * own object and the others on child objects, while AddEmitter translates one record into a
 * particle system and its renderer. The root system of an effect is timed to outlast its children,
 * because its end destroys the whole copy. Register only hands BuildGroup over; the work happens
 * when the template is built.
 */
#include "content/EffectTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/resources/Resources.h"

namespace canopy {

namespace {

// One emitter of an effect. Sizes and speeds are world units; a design screen is 7.2 units wide, so
// a drop of 0.1 reads as 10 pixels there.
struct Emitter {
    const char* name;  // child name; the first emitter of an effect is its root
    Color color;
    Color fadeTo;  // multiplied into `color` at the end of a particle's life
    MinMax lifetime;
    MinMax speed;
    MinMax size;
    float sizeEnd = 1;  // size multiplier at the end of life
    int burst = 0;      // particles at the start
    float rate = 0;     // particles per second during `emitFor`
    // Seconds. Also becomes the system's duration, with a small floor applied in AddEmitter, so it
    // counts toward the time the whole effect stays alive.
    float emitFor = 0;
    // Degrees, with 90 pointing up and 270 down: the drip of "liuxue" uses 270 to run downward.
    float direction = 90;
    float cone = 180;
    float radius = 0;
    // Multiplier on gravity. Negative values make particles rise, which the flames and the dust
    // use.
    float gravity = 0;
};

// Blood, fire and dust colours.
constexpr Color kBlood{0.86f, 0.07f, 0.05f, 1};
constexpr Color kDarkBlood{0.55f, 0.02f, 0.03f, 1};
constexpr Color kBloodMist{0.9f, 0.15f, 0.12f, 0.55f};
constexpr Color kFire{1.0f, 0.55f, 0.08f, 1};
constexpr Color kFlameCore{1.0f, 0.86f, 0.3f, 1};
constexpr Color kFlash{1.0f, 0.97f, 0.8f, 1};
constexpr Color kSpark{1.0f, 0.8f, 0.25f, 1};
constexpr Color kDust{0.82f, 0.74f, 0.58f, 0.85f};
constexpr Color kBark{0.45f, 0.32f, 0.2f, 1};

// These are multipliers, not target colours. kFadeOut keeps the hue and only takes the alpha to
// zero; kDarken also dims it, so the red of kBlood goes from 0.86 to 0.43 while the particle
// vanishes.
constexpr Color kFadeOut{1, 1, 1, 0};
constexpr Color kDarken{0.5f, 0.45f, 0.45f, 0};
constexpr Color kToSmoke{0.35f, 0.3f, 0.3f, 0};

struct Effect {
    const char* name;
    std::vector<Emitter> emitters;
};

// The effect names are the lookup keys and must match kHeroEffects and kEnemyEffects in the
// header. The order inside each list matters: the first emitter becomes the effect's root, and its
// own name is not used, so it may be empty. Fields left out of an initializer take the defaults of
// Emitter, for example a cone of 180 and no gravity.
std::vector<Effect> Effects() {
    const Emitter flash{.name = "",
                        .color = kFlash,
                        .fadeTo = {1, 0.9f, 0.5f, 0},
                        .lifetime = 0.16f,
                        .speed = 0,
                        .size = 0.7f,
                        .sizeEnd = 1.6f,
                        .burst = 1};
    const Emitter sparks{.name = "Spark",
                         .color = kSpark,
                         .fadeTo = kFadeOut,
                         .lifetime = {0.18f, 0.35f},
                         .speed = {3, 6},
                         .size = {0.06f, 0.1f},
                         .sizeEnd = 0.4f,
                         .burst = 14};
    // Takes the emitter by value, so the shared flash and sparks stay unchanged. The size range is
    // multiplied, but the burst is replaced: scaled(sparks, 1.2f, 20) gives sizes 0.072 to 0.12
    // and 20 particles instead of 14.
    auto scaled = [](Emitter e, float size, int count) {
        e.size = {e.size.min * size, e.size.max * size};
        e.burst = count;
        return e;
    };
    auto named = [](Emitter e, const char* name) {
        e.name = name;
        return e;
    };
    // Puts the sparks first because they are a pure burst and can serve as the root; flame and
    // core follow as children. `size` scales particle sizes and the emission radius but not the
    // speeds, so a larger fire is thicker without its particles flying faster.
    auto fire = [&](float size, float rate, float time, int sparkCount) {
        Effect f{"", {}};
        f.emitters.push_back(named(scaled(sparks, size, sparkCount), ""));
        f.emitters.push_back({.name = "Flame",
                              .color = kFire,
                              .fadeTo = kToSmoke,
                              .lifetime = {0.35f, 0.6f},
                              .speed = {0.8f, 1.8f},
                              .size = {0.16f * size, 0.3f * size},
                              .sizeEnd = 0.3f,
                              .burst = 0,
                              .rate = rate,
                              .emitFor = time,
                              .direction = 90,
                              .cone = 22,
                              .radius = 0.08f * size,
                              .gravity = -0.12f});
        // The core sits inside the flame: smaller particles, a narrower cone and 60 percent of the
        // rate, so a flame at 40 particles per second gets a core at 24.
        f.emitters.push_back({.name = "Core",
                              .color = kFlameCore,
                              .fadeTo = kFadeOut,
                              .lifetime = {0.2f, 0.35f},
                              .speed = {0.4f, 1.0f},
                              .size = {0.1f * size, 0.18f * size},
                              .sizeEnd = 0.4f,
                              .burst = 0,
                              .rate = rate * 0.6f,
                              .emitFor = time,
                              .direction = 90,
                              .cone = 12,
                              .radius = 0.04f * size,
                              .gravity = -0.1f});
        return f.emitters;
    };
    // Base for the blood bursts below. It leaves gravity at 0, so each copy sets its own, and a
    // new variant that forgets to would have drops flying straight out.
    const Emitter bloodBurst{.name = "",
                             .color = kBlood,
                             .fadeTo = kDarken,
                             .lifetime = {0.45f, 0.8f},
                             .speed = {2.5f, 5.5f},
                             .size = {0.08f, 0.18f},
                             .sizeEnd = 0.6f,
                             .burst = 36};
    const Emitter bloodMist{.name = "Mist",
                            .color = kBloodMist,
                            .fadeTo = kFadeOut,
                            .lifetime = {0.35f, 0.55f},
                            .speed = {0.3f, 0.8f},
                            .size = {0.35f, 0.5f},
                            .sizeEnd = 1.8f,
                            .burst = 6};

    std::vector<Effect> all;
    // The enemy's hit flash and the hero's, which burns a little hotter.
    all.push_back({"HIT1", {flash, sparks}});
    // The flash grows from 0.7 to 0.91 units and remains a single particle.
    all.push_back({"HIT2", {scaled(flash, 1.3f, 1), scaled(sparks, 1.2f, 20)}});
    // Blood spurting from the hero's chest: a burst of drops, then a short spray upward.
    {
        Emitter drops = bloodBurst;
        drops.burst = 22;
        drops.gravity = 0.9f;
        drops.lifetime = {0.9f, 1.3f};
        // Emits 60 x 0.6 = 36 drops. Its last one can end at 0.6 + 0.8 = 1.4 seconds, later than
        // the burst's 1.3, so the spray decides how long this effect lives.
        Emitter spray{.name = "Spray",
                      .color = kBlood,
                      .fadeTo = kDarken,
                      .lifetime = {0.5f, 0.8f},
                      .speed = {2, 4},
                      .size = {0.07f, 0.13f},
                      .sizeEnd = 0.7f,
                      .burst = 0,
                      .rate = 60,
                      .emitFor = 0.6f,
                      .direction = 80,
                      .cone = 30,
                      .radius = 0,
                      .gravity = 0.8f};
        all.push_back({"PenXue", {drops, spray, bloodMist}});
    }
    {
        Emitter big = bloodBurst;
        big.gravity = 0.9f;
        all.push_back({"Bigbaoxue", {big, bloodMist}});
    }
    {
        Emitter small = bloodBurst;
        small.burst = 16;
        small.speed = {1.5f, 3.5f};
        small.size = {0.06f, 0.12f};
        small.gravity = 0.8f;
        all.push_back({"XIAObaoxue", {small}});
    }
    // The boss bleeding where it was hit: a few drops, then a trickle running down.
    {
        Emitter drops = bloodBurst;
        drops.burst = 8;
        drops.speed = {0.8f, 2};
        drops.size = {0.06f, 0.1f};
        drops.gravity = 0.7f;
        drops.lifetime = {1.4f, 1.8f};
        // Runs for 1.2 seconds with lifetimes up to 1.0, so the effect lasts 2.2 seconds although
        // the drops on its root are gone after 1.8.
        Emitter drip{.name = "Drip",
                     .color = kDarkBlood,
                     .fadeTo = kFadeOut,
                     .lifetime = {0.6f, 1.0f},
                     .speed = {0.2f, 0.8f},
                     .size = {0.05f, 0.09f},
                     .sizeEnd = 0.8f,
                     .burst = 0,
                     .rate = 25,
                     .emitFor = 1.2f,
                     .direction = 270,
                     .cone = 20,
                     .radius = 0.05f,
                     .gravity = 0.5f};
        all.push_back({"liuxue", {drops, drip}});
    }
    // Enemies blown apart: the boss's burst is the biggest thing on screen.
    {
        Emitter burst = bloodBurst;
        burst.burst = 50;
        burst.speed = {3, 7};
        burst.size = {0.08f, 0.2f};
        burst.gravity = 1;
        burst.lifetime = {0.6f, 1.0f};
        Emitter mist = bloodMist;
        mist.burst = 8;
        all.push_back({"DAbaoxuex", {burst, mist}});
        // Copied from the monster's burst after its changes, so the boss inherits gravity 1 and
        // the 0.6 to 1.0 second lifetime. Editing those on `burst` changes both effects.
        Emitter bossBurst = burst;
        bossBurst.burst = 70;
        bossBurst.speed = {3, 8};
        bossBurst.size = {0.1f, 0.25f};
        Emitter bossMist = mist;
        bossMist.burst = 10;
        bossMist.size = {0.6f, 0.9f};
        Emitter chunks{.name = "Chunk",
                       .color = kDarkBlood,
                       .fadeTo = kDarken,
                       .lifetime = {0.7f, 1.1f},
                       .speed = {2, 5},
                       .size = {0.2f, 0.3f},
                       .sizeEnd = 0.7f,
                       .burst = 12,
                       .rate = 0,
                       .emitFor = 0,
                       .direction = 90,
                       .cone = 180,
                       .radius = 0.1f,
                       .gravity = 1.5f};
        all.push_back({"DAbaoxue", {bossBurst, bossMist, chunks}});
    }
    // Head-shot fire, one step bigger and longer for each head shot in the run.
    all.push_back({"baotouhuo1", fire(1.0f, 40, 0.5f, 10)});
    // A step raises size, rate, duration and spark count together. The effects last 1.1, 1.2 and
    // 1.4 seconds: the emission time plus the flame's longest lifetime of 0.6.
    all.push_back({"baotouhuo2", fire(1.4f, 60, 0.6f, 16)});
    all.push_back({"baotouhuo3", fire(1.9f, 90, 0.8f, 24)});
    // Dust kicked up by an arrival: a puff for a monster, a cloud, a ring and bark bits for the boss.
    {
        Emitter puff{.name = "",
                     .color = kDust,
                     .fadeTo = kFadeOut,
                     .lifetime = {0.5f, 0.8f},
                     .speed = {0.5f, 1.5f},
                     .size = {0.18f, 0.3f},
                     .sizeEnd = 1.8f,
                     .burst = 14,
                     .rate = 0,
                     .emitFor = 0,
                     .direction = 90,
                     .cone = 80,
                     .radius = 0.3f,
                     .gravity = -0.05f};
        all.push_back({"chuchangxiao", {puff}});
        // Starts from the monster's puff and keeps its colour, cone and slight upward drift; only
        // the fields set below differ.
        Emitter cloud = puff;
        cloud.burst = 30;
        cloud.size = {0.3f, 0.5f};
        cloud.speed = {1, 2.5f};
        cloud.radius = 0.6f;
        cloud.lifetime = {0.7f, 1.1f};
        // One motionless particle that grows from 1.2 to 2.64 units while it fades, which reads as
        // a spreading ring.
        Emitter ring{.name = "Ring",
                     .color = {1, 0.95f, 0.85f, 0.5f},
                     .fadeTo = kFadeOut,
                     .lifetime = 0.4f,
                     .speed = 0,
                     .size = 1.2f,
                     .sizeEnd = 2.2f,
                     .burst = 1};
        Emitter bits{.name = "Rock",
                     .color = kBark,
                     .fadeTo = kFadeOut,
                     .lifetime = {0.5f, 0.8f},
                     .speed = {2, 4},
                     .size = {0.06f, 0.1f},
                     .sizeEnd = 1,
                     .burst = 10,
                     .rate = 0,
                     .emitFor = 0,
                     .direction = 90,
                     .cone = 70,
                     .radius = 0.3f,
                     .gravity = 1};
        all.push_back({"chuchangda", {cloud, ring, bits}});
    }
    return all;
}

// Every system is a one-shot that starts when its object becomes active, which is what lets a
// copied effect play without being told to. World simulation space leaves particles already in
// flight where they are if the effect's object moves.
ParticleSystem& AddEmitter(GameObject& o, const Emitter& e) {
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.looping = false;
    ps.playOnEnable = true;
    ps.startLifetime = e.lifetime;
    ps.startSpeed = e.speed;
    ps.startSize = e.size;
    ps.startRotation = {0, 360};
    ps.startColor = e.color;
    ps.gravityModifier = e.gravity;
    ps.simulationSpace = SimulationSpace::World;
    ps.rateOverTime = e.rate;
    // A burst-only emitter has emitFor 0; the floor keeps its duration above zero.
    ps.duration = std::max(e.emitFor, 0.01f);
    if (e.burst > 0) {
        ps.bursts.push_back({0, e.burst});
    }
    ps.shapeDirection = e.direction;
    ps.shapeAngle = e.cone;
    ps.shapeRadius = e.radius;
    ps.sizeOverLifetimeStart = 1;
    ps.sizeOverLifetimeEnd = e.sizeEnd;
    // Starts at white, the neutral multiplier, so a particle is born in exactly startColor and
    // moves toward startColor times fadeTo.
    ps.colorOverLifetime = Gradient(Color::white(), e.fadeTo);
    // Caps the particles alive at once in one system. The largest burst is 70, and the densest
    // flame holds about 90 x 0.6 = 54, so the effects above stay below it.
    ps.maxParticles = 200;
    auto& renderer = o.AddComponent<ParticleSystemRenderer>();
    renderer.SetSortingLayerName("Effect");
    return ps;
}

// `emitters` must not be empty, since the first entry is read unconditionally.
void BuildEffect(GameObject& root, const std::vector<Emitter>& emitters) {
    ParticleSystem& rootSystem = AddEmitter(root, emitters.front());
    // The root removes the whole effect when it finishes, so its cycle lasts until the last
    // particle of any emitter has run out.
    float end = 0;
    // A burst is emitted at time 0, so for burst-only emitters this is just the longest lifetime.
    for (const Emitter& e : emitters) {
        end = std::max(end, e.emitFor + e.lifetime.max);
    }
    // A longer duration would also stretch the emission of a root that has a rate. Each effect
    // therefore lists a burst-only emitter first and leaves rates to the children.
    rootSystem.duration = std::max(rootSystem.duration, end);
    // Set on the root alone: destroying it takes the children along, whereas a child that ended
    // early must not remove the effect.
    rootSystem.stopAction = StopAction::Destroy;
    for (std::size_t i = 1; i < emitters.size(); ++i) {
        GameObject& child = Resources::TemplateScene().CreateGameObject(emitters[i].name, &root.transform());
        AddEmitter(child, emitters[i]);
    }
}

void BuildGroup(GameObject& group) {
    // The group only holds the effects to copy from; inactive, so none of them plays where it lies.
    group.SetActive(false);
    // The group is already inactive here, so systems added below do not start although
    // playOnEnable is set.
    for (const Effect& effect : Effects()) {
        GameObject& root = Resources::TemplateScene().CreateGameObject(effect.name, &group.transform());
        BuildEffect(root, effect.emitters);
    }
}

}  // namespace

// Has to run before the effect group is first loaded.
void EffectTemplates::Register() {
    Resources::RegisterTemplate(std::string(kEffectGroup), BuildGroup);
}

}  // namespace canopy
