/*
 * Keeps a Box2D world in step with the scene's transforms, steps it, reports new trigger overlaps
 * and answers point and ray queries. Colliders and rigid bodies join through Add and leave through
 * Remove; a joined collider has its fixture on its Rigidbody2D's body or else on a static body of
 * its own. Transforms are copied into Box2D before each step and query, and after a step the awake
 * moving bodies are copied back. The overlaps of one step are kept as a sorted list of pairs,
 * against which the next step's are compared so that only new ones reach the Behaviours.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace canopy {
namespace {

// How many passes Box2D's solver makes per step over velocities and over positions; more passes
// hold contacts and stacks firmer but cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot hold degenerate shapes; anything thinner than this is a sliver of no consequence.
constexpr float kMinExtent = 1e-3f;
constexpr float kTwoPi = 2.0f * Mathf::PI;

// Box2D stops the program on a pose or a size that is not finite, as a transform driven to
// infinity by bad data would give it; such values are never handed over. A body keeps the pose it
// had, a new one waits far from everything until its transform is sound again.
constexpr float kNowhere = 1e6f;

// The z is not tested, since Box2D only gets x and y.
bool Finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The position and angle (radians) Box2D is given for `t`.
std::pair<b2Vec2, float> PoseOf(const Transform& t) {
    const Vector3 p = t.position();
    const float angle = t.eulerAngles().z * Mathf::Deg2Rad;
    if (!Finite(p) || !std::isfinite(angle)) {
        Debug::LogError("\"" + t.gameObject().name +
                        "\" is not at a finite position; its collider is kept out of the way");
        return {{kNowhere, kNowhere}, 0.0f};
    }
    return {{p.x, p.y}, angle};
}

// NaN and infinity become the minimum too, so a collider with a bad size still gets a valid, tiny
// fixture.
float Extent(float e) {
    return std::isfinite(e) ? std::max(e, kMinExtent) : kMinExtent;
}

// The index fills the upper 32 bits and the generation the lower: index 5 with generation 2 gives
// 0x0000000500000002. Objects that share an index but not a generation therefore have different
// keys.
std::uint64_t KeyOf(const Object& o) {
    return (static_cast<std::uint64_t>(o.id().index) << 32) | o.id().generation;
}

std::pair<std::uint64_t, std::uint64_t> PairOf(const Object& a, const Object& b) {
    const std::uint64_t ka = KeyOf(a);
    const std::uint64_t kb = KeyOf(b);
    // The smaller key goes first, so (a, b) and (b, a) are the same pair: keys 7 and 3 give (3, 7)
    // either way round.
    return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps a fixture's user data as an integer
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            break;
    }
    return b2_staticBody;
}

// Query callbacks: Box2D hands fixtures to an object it calls back.
template <class F>
class AabbQuery final : public b2QueryCallback {
public:
    explicit AabbQuery(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        // Box2D looks through slightly enlarged boxes, so fixtures that only come near the query
        // box are reported as well; callers that need a true overlap test the shapes themselves.
        f_(fixture);
        // True asks Box2D to go on to the next fixture; false would end the query.
        return true;
    }

private:
    F f_;
};

template <class F>
void QueryAabb(b2World& world, const b2AABB& box, F f) {
    AabbQuery<F> query(std::move(f));
    world.QueryAABB(&query, box);
}

// Box2D queries by box, so the point gets a small margin on each side; the callers then settle it
// with TestPoint.
b2AABB PointBox(Vector2 p) {
    b2AABB box;
    box.lowerBound.Set(p.x - kMinExtent, p.y - kMinExtent);
    box.upperBound.Set(p.x + kMinExtent, p.y + kMinExtent);
    return box;
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D()
    : EngineSystem({FramePhase::FixedStep}), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The components outlive this only when their scene is torn down after the engine's systems;
    // they must not reach into a world that is gone.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) {
        b->world_ = nullptr;
        b->body_ = nullptr;
    }
}

Vector2 PhysicsWorld2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld2D::Add(Collider2D& collider) {
    // A collider that has already joined is left as it is, so a repeated call gives it no second
    // fixture.
    if (collider.world_ != nullptr) {
        return;
    }
    Rigidbody2D* rb = collider.GetComponent<Rigidbody2D>();
    if (rb != nullptr && rb->enabled() && !rb->simulated()) {
        return;  // its body is switched off; it joins with the body
    }
    collider.world_ = this;
    // Numbers only grow, so one that leaves and joins again goes to the back, and colliders_ stays
    // sorted by order_.
    collider.order_ = nextOrder_++;
    colliders_.push_back(&collider);
    // A Rigidbody2D without a body yet leaves the collider on a static body for now;
    // Add(Rigidbody2D&) moves it over later.
    if (rb != nullptr && rb->body_ != nullptr) {
        collider.rigidbody_ = rb;
        CreateFixture(collider, *rb->body_);
    } else {
        AttachToOwnBody(collider);
    }
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    if (collider.world_ != this) {
        return;
    }
    // Dropping the pairs lets the collider report afresh if it joins again while still overlapping
    // the same things.
    ForgetPairsOf(collider);
    DestroyFixture(collider);
    collider.rigidbody_ = nullptr;
    collider.world_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

void PhysicsWorld2D::Add(Rigidbody2D& rb) {
    if (rb.body_ != nullptr) {
        return;
    }
    const auto [position, angle] = PoseOf(rb.transform());
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType_);
    def.position = position;
    def.angle = angle;
    def.gravityScale = rb.gravityScale_;
    // These velocities are the ones Remove saved, so a body that is switched off and on again
    // carries on at its old speed.
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    // The body must be set before the loop below, because Add(Collider2D&) looks at it to choose
    // where the fixture goes.
    rb.body_ = world_->CreateBody(&def);
    rb.world_ = this;
    bodies_.push_back(&rb);

    for (Collider2D* c : rb.gameObject().GetComponents<Collider2D>()) {
        if (c->world_ == this) {
            // Same collider, new body: the pairs it touches stay touched.
            DestroyFixture(*c);
            c->rigidbody_ = &rb;
            CreateFixture(*c, *rb.body_);
        } else if (c->isActiveAndEnabled()) {
            Add(*c);  // it waited for this body to be switched on
        }
    }
}

void PhysicsWorld2D::Remove(Rigidbody2D& rb) {
    if (rb.world_ != this || rb.body_ == nullptr) {
        return;
    }
    // Box2D's values are lost with the body, so they are saved in the component first, the spin
    // turned back from radians to degrees.
    const b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
    // Loops over a copy because Remove erases from colliders_.
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) {
        if (c->rigidbody_ != &rb) {
            continue;
        }
        // Reads the switch as it stands now, so simulated_ has to be changed before this is
        // called.
        if (!rb.simulated_) {
            Remove(*c);  // a body switched off takes its colliders with it
        } else {
            // The collider stays in the world on a static body, and its touching pairs are kept,
            // so overlaps that go on are not reported again.
            DestroyFixture(*c);
            c->rigidbody_ = nullptr;
            AttachToOwnBody(*c);
        }
    }
    // Box2D frees a body's fixtures along with it, so this has to wait until every collider has
    // moved off; otherwise their fixture_ pointers would dangle.
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
}

void PhysicsWorld2D::Rebuild(Collider2D& collider) {
    if (collider.world_ != this || collider.fixture_ == nullptr) {
        return;
    }
    // Fetched first, as the fixture cannot be asked once it is destroyed. Body and touching pairs
    // survive the rebuild, so a change of size alone does not repeat an entry.
    b2Body* body = collider.fixture_->GetBody();
    body->DestroyFixture(collider.fixture_);
    collider.fixture_ = nullptr;
    CreateFixture(collider, *body);
}

void PhysicsWorld2D::AttachToOwnBody(Collider2D& collider) {
    const auto [position, angle] = PoseOf(collider.transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = position;
    def.angle = angle;
    collider.ownBody_ = world_->CreateBody(&def);
    CreateFixture(collider, *collider.ownBody_);
}

void PhysicsWorld2D::CreateFixture(Collider2D& collider, b2Body& body) {
    const Vector3 scale = collider.transform().lossyScale();
    const Collider2D::Shape shape = collider.shape();
    // Only the scale is applied here, since the body carries position and rotation: offset (1, 0)
    // at scale (2, 2) puts the centre at (2, 0) in the body's frame.
    b2Vec2 center(collider.offset_.x * scale.x, collider.offset_.y * scale.y);
    if (!center.IsValid()) {
        center.SetZero();
    }

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.kind == Collider2D::Shape::Kind::Box) {
        // SetAsBox takes half sizes, and mirrored scales count by magnitude: a width of 4 at scale
        // -0.5 gives a half width of 1.
        const float hx = Extent(std::fabs(shape.size.x * scale.x) * 0.5f);
        const float hy = Extent(std::fabs(shape.size.y * scale.y) * 0.5f);
        box.SetAsBox(hx, hy, center, 0.0f);
        def.shape = &box;
    } else {
        circle.m_p = center;
        // A circle cannot be stretched, so the larger scale wins: radius 0.5 at scale (2, -3)
        // becomes 1.5.
        circle.m_radius = Extent(std::fabs(shape.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        def.shape = &circle;
    }
    // A dynamic body's mass follows from the area of its fixtures: a 2 x 3 box weighs 6.
    def.density = 1.0f;
    def.friction = 0.4f;
    def.isSensor = collider.isTrigger_;
    // Box2D's queries and ray casts do not look at this filter, so triggers are still found by
    // them.
    if (collider.isTrigger_) {
        // Trigger overlaps are measured here, for every kind of body; Box2D need not pair them.
        def.filter.maskBits = 0;
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider.fixture_ = body.CreateFixture(&def);
    // SyncTransforms compares the current scale with this one to decide when the fixture must be
    // built again.
    collider.builtScale_ = {scale.x, scale.y};
    collider.shapeDirty_ = false;
}

void PhysicsWorld2D::DestroyFixture(Collider2D& collider) {
    // The fixture goes before its own body, because destroying the body would free it as well. A
    // collider on a Rigidbody2D has no ownBody_, and that shared body is left alone.
    if (collider.fixture_ != nullptr) {
        collider.fixture_->GetBody()->DestroyFixture(collider.fixture_);
        collider.fixture_ = nullptr;
    }
    if (collider.ownBody_ != nullptr) {
        world_->DestroyBody(collider.ownBody_);
        collider.ownBody_ = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld2D::SyncBody(b2Body& body, const Transform& transform, bool wakeNeighbours) {
    const Vector3 p = transform.position();
    const float angle = transform.eulerAngles().z * Mathf::Deg2Rad;
    if (!Finite(p) || !std::isfinite(angle)) {
        return;  // stays where it was (see PoseOf)
    }
    const b2Vec2 bp = body.GetPosition();
    // The pose written back after the last step reads back with rounding under a parent; only a real
    // move by a script counts.
    const float tolerance = 1e-5f * std::max(1.0f, std::max(std::fabs(p.x), std::fabs(p.y)));
    // The tolerance grows with distance from the origin, as float rounding does: 0.00001 up to 1
    // unit out, 0.01 at 1000. The remainder compares angles across full turns, so 359 and -1
    // degrees count as equal.
    const bool moved = std::fabs(p.x - bp.x) > tolerance || std::fabs(p.y - bp.y) > tolerance ||
                       std::fabs(std::remainder(angle - body.GetAngle(), kTwoPi)) > 1e-5f;
    if (!moved) {
        return;
    }
    // This is a jump, not a motion: nothing between the old and the new place is hit, and the body
    // keeps its velocity.
    body.SetTransform({p.x, p.y}, angle);
    if (body.GetType() != b2_staticBody) {
        // A sleeping body moved by its transform would otherwise keep its old contacts for ever.
        body.SetAwake(true);
    } else if (wakeNeighbours) {
        // Likewise a sleeping body that a moved static collider now pushes into.
        for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
            QueryAabb(*world_, box, [](b2Fixture* other) {
                if (other->GetBody()->GetType() == b2_dynamicBody) {
                    other->GetBody()->SetAwake(true);
                }
            });
        }
    }
}

void PhysicsWorld2D::SyncTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        SyncBody(*rb->body_, rb->transform(), false);
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        const Vector3 s = c.transform().lossyScale();
        // Box2D shapes cannot be rescaled in place, so a new scale or a changed shape means a new
        // fixture.
        if (c.shapeDirty_ || s.x != c.builtScale_.x || s.y != c.builtScale_.y) {
            Rebuild(c);
        }
        // Colliders on a Rigidbody2D have no own body; they moved with it in the loop above.
        // Triggers push nothing, so they need not wake their neighbours.
        if (c.ownBody_ != nullptr) {
            SyncBody(*c.ownBody_, c.transform(), !c.isTrigger_);
        }
    }
}

void PhysicsWorld2D::FixedStep(float step) {
    // Moves made by scripts since the last step must go in first, or the write-back below would
    // overwrite them with the old pose.
    SyncTransforms();
    world_->Step(step, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : bodies_) {
        b2Body& body = *rb->body_;
        // Static bodies are not moved by the step, and sleeping ones are at rest, so their
        // transforms are left alone.
        if (body.GetType() == b2_staticBody || !body.IsAwake()) {
            continue;
        }
        Transform& t = rb->transform();
        const b2Vec2 p = body.GetPosition();
        const Vector3 old = t.position();
        // Box2D has no depth, so the object's own z is kept.
        t.SetPosition({p.x, p.y, old.z});
        const Vector3 e = t.eulerAngles();
        const float degrees = body.GetAngle() * Mathf::Rad2Deg;
        // Angles are compared modulo a full turn, so a body at 370 degrees matches a transform at
        // 10 and nothing is written.
        if (std::fabs(std::remainder(e.z - degrees, 360.0f)) > 1e-4f) {
            t.SetEulerAngles({e.x, e.y, degrees});
        }
    }
    FindTriggerEntries();
    // Handlers run last, when the loops over bodies_ and colliders_ are done, because they may add
    // or remove members of both.
    DeliverEntries();
}

void PhysicsWorld2D::FindTriggerEntries() {
    // Collects every pair that overlaps in this step, while touching_ still holds the previous
    // step's.
    scratchPairs_.clear();
    for (Collider2D* trigger : colliders_) {
        if (!trigger->isTrigger_ || trigger->fixture_ == nullptr) {
            continue;
        }
        b2Fixture* tf = trigger->fixture_;
        const b2Transform& txf = tf->GetBody()->GetTransform();
        b2AABB box;
        tf->GetShape()->ComputeAABB(&box, txf, 0);
        QueryAabb(*world_, box, [&](b2Fixture* f) {
            Collider2D* other = ColliderOf(f);
            // Colliders on the same body or the same object never report each other.
            if (f == tf || other == nullptr || f->GetBody() == tf->GetBody() ||
                &other->gameObject() == &trigger->gameObject()) {
                return;
            }
            // Two triggers: the one that joined first finds the pair.
            if (other->isTrigger_ && other->order_ < trigger->order_) {
                return;
            }
            // Bounding boxes can meet where the shapes do not, as at the corner of a circle, so
            // the shapes themselves decide.
            if (!b2TestOverlap(tf->GetShape(), 0, f->GetShape(), 0, txf, f->GetBody()->GetTransform())) {
                return;
            }
            const PairKey key = PairOf(*trigger, *other);
            // Recorded even when the pair is old; a pair missing from one step's list counts as
            // separated and will be reported when it touches again.
            scratchPairs_.push_back(key);
            if (!std::binary_search(touching_.begin(), touching_.end(), key)) {
                entries_.push_back({Ref<Collider2D>(trigger), Ref<Collider2D>(other)});
            }
        });
    }
    // The binary search above needs touching_ sorted in the next step. After the swap the old list
    // serves as the next scratch buffer.
    std::sort(scratchPairs_.begin(), scratchPairs_.end());
    touching_.swap(scratchPairs_);
}

void PhysicsWorld2D::DeliverEntries() {
    // Should a handler bring about another step, its entries wait in entries_ for a later delivery
    // instead of running inside this one.
    if (delivering_ || entries_.empty()) {
        return;
    }
    delivering_ = true;
    std::vector<Entry> batch;
    // Taking the whole queue lets new entries be added during the loop without disturbing it.
    batch.swap(entries_);
    for (const Entry& e : batch) {
        Collider2D* a = e.trigger.get();
        Collider2D* b = e.other.get();
        if (a == nullptr || b == nullptr || !a->inWorld() || !b->inWorld()) {
            continue;
        }
        Deliver(*a, *b);
        // The first side's handlers may have destroyed or disabled either collider, so both are
        // looked up again before the other side is told.
        a = e.trigger.get();
        b = e.other.get();
        if (a == nullptr || b == nullptr || !a->inWorld() || !b->inWorld()) {
            continue;
        }
        Deliver(*b, *a);
    }
    delivering_ = false;
}

void PhysicsWorld2D::Deliver(Collider2D& receiver, Collider2D& other) {
    // Handlers may add, remove or destroy components: hold handles, not the list.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& c : receiver.gameObject().components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            targets.emplace_back(b);
        }
    }
    const Ref<Collider2D> receiverRef(receiver);
    const Ref<Collider2D> otherRef(other);
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.get();
        Collider2D* o = otherRef.get();
        // Checked before each handler, since the one before it may have destroyed this Behaviour
        // or taken either collider out of the world.
        if (b == nullptr || o == nullptr || receiverRef == nullptr || !o->inWorld() ||
            !receiverRef->inWorld()) {
            continue;
        }
        // An exception is logged and stops here, so the remaining handlers still run and
        // DeliverEntries gets to clear delivering_.
        try {
            b->OnTriggerEnter2D(*o);
        } catch (const std::exception& error) {
            Debug::LogError(b->TypeName() + ".OnTriggerEnter2D on '" + b->gameObject().name +
                            "' threw: " + error.what());
        } catch (...) {
            Debug::LogError(b->TypeName() + ".OnTriggerEnter2D on '" + b->gameObject().name +
                            "' threw: an unknown exception");
        }
    }
}

void PhysicsWorld2D::ForgetPairsOf(const Collider2D& collider) {
    const std::uint64_t key = KeyOf(collider);
    // remove_if keeps the order of what remains, so touching_ stays sorted for the binary search.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [key](const PairKey& p) { return p.first == key || p.second == key; }),
                    touching_.end());
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point) {
    SyncTransforms();
    std::vector<Collider2D*> found;
    const b2Vec2 p(point.x, point.y);
    QueryAabb(*world_, PointBox(point), [&](b2Fixture* f) {
        if (Collider2D* c = ColliderOf(f); c != nullptr && f->TestPoint(p)) {
            found.push_back(c);
        }
    });
    // Box2D reports fixtures in the order of its internal tree, so joining order has to be
    // restored.
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->order_ < b->order_; });
    return found;
}

namespace {

class RayCollector final : public b2RayCastCallback {
public:
    template <class Skip>
    RayCollector(std::vector<RaycastHit2D>& hits, Skip skip, float length)
        : hits_(hits), skip_(std::move(skip)), length_(length) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        if (c == nullptr || skip_(fixture)) {
            // Box2D reads -1 as "ignore this fixture"; returning 0 would end the cast.
            return -1.0f;  // skip it, keep the ray whole
        }
        // Raycast has already listed the colliders that contain the origin, and those must not
        // appear a second time.
        for (const RaycastHit2D& h : hits_) {
            if (h.collider == c) {
                return 1.0f;
            }
        }
        // The fraction runs from 0 at the start to 1 at the end: 0.25 on a ray 40 long is a
        // distance of 10.
        hits_.push_back({c, {point.x, point.y}, {normal.x, normal.y}, fraction * length_, fraction});
        return 1.0f;  // keep the whole ray: we want every hit, not only the nearest
    }

private:
    std::vector<RaycastHit2D>& hits_;
    std::function<bool(b2Fixture*)> skip_;
    float length_;
};

}  // namespace

int PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                            std::span<RaycastHit2D> results, const Collider2D* from) {
    SyncTransforms();
    const float dirLength = direction.magnitude();
    // The tests are written so that NaN fails them too; a NaN direction or distance meets nothing.
    if (results.empty() || !(dirLength > 1e-6f) || !(distance >= 0)) {
        return 0;
    }
    const Vector2 dir = direction / dirLength;
    // Box2D needs a finite end point, so the default infinite distance is cut to 100000 here.
    const float length = std::min(distance, Physics2D::kMaxRayLength);

    // Without a `from` in the world this stays null, which matches no fixture's body, so nothing
    // is skipped on its account.
    const b2Body* fromBody =
        from != nullptr && from->fixture_ != nullptr ? from->fixture_->GetBody() : nullptr;
    const GameObject* fromObject = from != nullptr ? &from->gameObject() : nullptr;
    auto skip = [fromBody, fromObject](b2Fixture* f) {
        const Collider2D* c = ColliderOf(f);
        return f->GetBody() == fromBody || (c != nullptr && &c->gameObject() == fromObject);
    };

    std::vector<RaycastHit2D> hits;
    const b2Vec2 p1(origin.x, origin.y);
    // Box2D's ray cast does not report a shape the ray starts inside, so these are found by a
    // point test and listed at distance 0 with the normal facing back along the ray.
    QueryAabb(*world_, PointBox(origin), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (c != nullptr && !skip(f) && f->TestPoint(p1)) {
            hits.push_back({c, origin, -dir, 0.0f, 0.0f});
        }
    });
    // Box2D does not accept a ray of zero length; at distance 0 only the colliders around the
    // origin are returned.
    if (length > 0) {
        RayCollector collector(hits, skip, length);
        const Vector2 end = origin + dir * length;
        world_->RayCast(&collector, p1, b2Vec2(end.x, end.y));
    }
    // Hits arrive in no useful order; equal distances, such as several colliders around the
    // origin, fall back to joining order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->order_ < b.collider->order_;
    });
    // Cut only after sorting, so five hits with room for three leave the nearest three.
    const std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

}  // namespace canopy
