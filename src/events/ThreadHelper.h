#pragma once
// Hands work from any thread (network completions, the on-screen log) to the main thread: posted
// calls run in the live helper's next frame, plain calls first, then calls with a stored string, each
// list in posting order. One helper is live at a time; it claims the place when first enabled (before
// its first frame), survives scene loads, and a later duplicate destroys its own object. Calls posted
// while no helper is live are dropped.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "events/ActionWithOnePar.h"
#include "platform/core/Behaviour.h"
#include "platform/core/LiveInstance.h"

namespace canopy {

class ThreadHelper : public Behaviour {
public:
    ThreadHelper() = default;
    // A copy is a fresh, empty queue.
    ThreadHelper(const ThreadHelper& other) : Behaviour(other) {}

    using Lease = LiveInstance<ThreadHelper>::Lease;

    // The live helper, kept from destruction while the lease lives (any thread); empty when none is.
    static Lease instance();
    // Any thread.
    static void RunInMainThread(std::function<void()> action);

    // Any thread.
    void AddRunINMainThread(std::function<void()> action);
    void AddRunINMainThreadWithMessage(std::function<void(const std::string&)> vaction, std::string message);

    // Any thread; true when something waits for the next drain.
    [[nodiscard]] bool IsNeedCheckUpdate() const;

    void Start() override;
    void Update() override;

protected:
    void OnDestroy() override;

private:
    // Guards the two lists and the flag: posting threads append, the main thread calls and trims.
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> actionList;
    std::vector<ActionWithOnePar> actionWithmessageList;
    bool isNeedCheckUpdate_ = false;
};

}  // namespace canopy
