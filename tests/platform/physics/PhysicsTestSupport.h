#pragma once
// Small scene pieces shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"

namespace canopy::testing {

// Writes down whom it was entered by, and the fixed step of `clock` at that moment.
class TriggerLog : public Behaviour {
public:
    std::vector<std::string> entered;
    std::vector<int> steps;
    const int* clock = nullptr;
    std::function<void(Collider2D&)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        entered.push_back(other.gameObject().name);
        steps.push_back(clock ? *clock : -1);
        if (onEnter) {
            onEnter(other);
        }
    }
};

// Moves its object by setting the world position, once per fixed step, while `moving`.
class StepMover : public Behaviour {
public:
    Vector3 perStep;
    bool moving = false;
    int steps = 0;

    void FixedUpdate() override {
        if (!moving) {
            return;
        }
        ++steps;
        transform().SetPosition(transform().position() + perStep);
    }
};

// One frame of exactly one fixed step.
constexpr float kStep = 0.02f;

inline GameObject& MakeBox(const std::string& name, Vector3 at, Vector2 size, bool trigger,
                           Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return go;
}

inline GameObject& MakeCircle(const std::string& name, Vector3 at, float radius, bool trigger) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& circle = go.AddComponent<CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetIsTrigger(trigger);
    return go;
}

}  // namespace canopy::testing
