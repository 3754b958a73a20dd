/*
 * Each callback passes its step name to Log, which joins it to the component's tag and appends an
 * entry such as "r.Awake" in call order, so tests can compare the whole list or count one entry.
 */
#pragma once
// A behaviour that writes every step it receives into a shared journal, for order tests.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace canopy::testing {

struct Journal {
    std::vector<std::string> entries;
    void Add(const std::string& tag, const std::string& step) { entries.push_back(tag + "." + step); }
    // Matches whole entries, so the tag must be included: "r.Update" counts, "Update" alone gives
    // 0.
    [[nodiscard]] int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }
};

class Recorder : public Behaviour {
public:
    // While this is null, steps are dropped, so anything that runs before a test assigns it goes
    // unrecorded.
    Journal* journal = nullptr;
    std::string tag = "r";

    Recorder() { RegisterMethod("Ping", &Recorder::Ping); }
    void Ping() { Log("Ping"); }

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const std::string& step) {
        if (journal != nullptr) {
            journal->Add(tag, step);
        }
    }
};

}  // namespace canopy::testing
