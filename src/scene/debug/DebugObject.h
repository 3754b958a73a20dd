#pragma once
// The on-screen log: the last 15 messages, oldest first, each on its own line. Log may be called from
// any thread (the network completions log here): the text is composed on the calling thread and put
// on screen in the main thread's next frame through ThreadHelper. One instance is live at a time; it
// claims the place when first enabled, survives scene loads, and a later duplicate destroys its own
// object.
#include <deque>
#include <mutex>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/LiveInstance.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace canopy {

class DebugObject : public Behaviour {
public:
    static constexpr std::size_t kMaxMessages = 15;

    DebugObject() = default;
    // A copy keeps the text it shows in (moved to the copied tree when it lies inside it) and starts
    // with an empty log.
    DebugObject(const DebugObject& other) : Behaviour(other), debugText(other.debugText) {}

    using Lease = LiveInstance<DebugObject>::Lease;

    // The live log, kept from destruction while the lease lives (any thread); empty when none is.
    static Lease instance();
    // Any thread; does nothing when no log is live.
    static void Log(const std::string& message);

    // Any thread.
    void ShowLog(const std::string& message);
    // Main thread: hands the last composed text to the text element.
    void ShowMessage();

    [[nodiscard]] std::string debugTextString() const;
    [[nodiscard]] std::deque<std::string> MessageList() const;
    // What ShowMessage last put on screen. Main thread.
    [[nodiscard]] const std::string& shownText() const { return shownText_; }

    void Start() override;

    // The user-interface text the log is shown in (the scene builder sets it). None, or destroyed:
    // the log is composed and kept but drawn nowhere.
    Ref<Text> debugText;

protected:
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    mutable std::mutex mutex_;  // guards the list and the composed text against concurrent loggers
    std::deque<std::string> messages_;
    std::string composed_;
    std::string shownText_;
};

}  // namespace canopy
