#pragma once
// The engine's 2D physics on Box2D: it owns the Box2D world, every body and fixture in it, and the
// record of which trigger pairs touch. Colliders and bodies join and leave it themselves (on enable,
// disable and destroy); scripts use Physics2D and the components, not this class.
//
// Each fixed step, after the behaviours' FixedUpdate:
//   1. bodies are brought in step with their transforms (a transform moved by a script teleports
//      its body and wakes it, so sleeping never freezes an object that scripts move);
//   2. Box2D steps the simulation and dynamic and kinematic bodies write their poses back;
//   3. trigger overlaps are measured from the shapes themselves, whatever the bodies' kinds and
//      sleep states (Box2D alone would pair only dynamic bodies, and only awake ones), and the pairs
//      that started touching are queued;
//   4. the queued entries are delivered: OnTriggerEnter2D to every Behaviour of both objects. A
//      handler may move, disable or destroy anything; an entry whose collider has left the world by
//      then is dropped, one whose object is merely marked for destruction is still delivered.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

class b2Body;
class b2World;

namespace canopy {

class Collider2D;
class Rigidbody2D;
class Transform;

class PhysicsWorld2D final : public EngineSystem {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void FixedStep(float step);
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        FixedStep(deltaTime);
    }

    [[nodiscard]] Vector2 gravity() const;
    void SetGravity(Vector2 gravity);

    // Brings every body and shape in step with its transform (done before each step and query).
    void SyncTransforms();

    [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    // Hits nearest first. With `from`, the ray skips that collider and the others on its object or
    // its body (a collider's own ray).
    int Raycast(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                const Collider2D* from = nullptr);

    // Membership, called by the components.
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    // Rebuilds a collider's fixture after a change of shape, offset or trigger flag.
    void Rebuild(Collider2D& collider);

private:
    struct Entry {
        Ref<Collider2D> trigger;
        Ref<Collider2D> other;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void CreateFixture(Collider2D& collider, b2Body& body);
    void DestroyFixture(Collider2D& collider);
    void AttachToOwnBody(Collider2D& collider);
    void SyncBody(b2Body& body, const Transform& transform, bool wakeNeighbours);
    void FindTriggerEntries();
    void DeliverEntries();
    void Deliver(Collider2D& receiver, Collider2D& other);
    void ForgetPairsOf(const Collider2D& collider);

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;  // in the world, in joining order
    std::vector<Rigidbody2D*> bodies_;
    std::uint64_t nextOrder_ = 1;
    std::vector<PairKey> touching_;  // sorted; trigger pairs that overlapped at the last step
    std::vector<PairKey> scratchPairs_;
    std::vector<Entry> entries_;
    bool delivering_ = false;
};

}  // namespace canopy
