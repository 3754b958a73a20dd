#pragma once
// A live scene with a "Main Camera", arrows built the way the arrow template is (script on the root,
// sprite child "Arrow", trigger collider on a direct child), hit zones, and a record of the shot
// events raised on the bus. Frames are one fixed step (0.02 s) long, so frame n ends n steps of flight.
#include <gtest/gtest.h>

#include <map>

#include "game/duel/ArrowScript.h"
#include "game/flow/EventCenter.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {

class DuelTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::Reset();
        GameObject& cam = GameObject::Create("Main Camera");
        camera_ = &cam.AddComponent<Camera>();
        camera_->SetOrthographicSize(6.4f);
        for (EventName e :
             {EventName::ShootHead, EventName::ShootBody, EventName::ShootFail, EventName::ShootLeading}) {
            EventCenter::AddListener(e, CallBack<>::FromLambda([this, e] { ++events_[e]; }));
        }
    }
    void TearDown() override {
        EventCenter::Reset();
        EngineTest::TearDown();
    }

    // An arrow at `at` with the given gravity, not yet launched.
    ArrowScript& MakeArrow(Vector3 at, float gravity = -10.0f) {
        GameObject& root = GameObject::Create("Arrow");
        root.transform().SetPosition(at);
        auto& arrow = root.AddComponent<ArrowScript>();
        arrow.Gravity = gravity;
        GameObject& sprite = GameObject::Create("Arrow", &root.transform());
        sprite.AddComponent<SpriteRenderer>();
        GameObject& hit = GameObject::Create("Hit", &root.transform());
        hit.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        auto& box = hit.AddComponent<BoxCollider2D>();
        box.SetSize({0.6f, 0.1f});
        box.SetIsTrigger(true);
        return arrow;
    }

    // A trigger box of `size` centred on `at`, carrying the zone script Z.
    template <class Z>
    GameObject& MakeZone(const char* name, Vector3 at, Vector2 size) {
        GameObject& zone = GameObject::Create(name);
        zone.transform().SetPosition(at);
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        zone.AddComponent<Z>();
        return zone;
    }

    void Steps(int n) { Tick(n, kStep); }
    int Count(EventName e) const {
        auto it = events_.find(e);
        return it == events_.end() ? 0 : it->second;
    }

    Camera* camera_ = nullptr;
    std::map<EventName, int> events_;
};

}  // namespace canopy::testing
