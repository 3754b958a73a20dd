/*
 * Keeps a bounded list of messages and one string composed from it, both changed under the same
 * mutex. Text goes from the logging thread into that string, then through a queued call to the
 * text element. The queued call reads the string when it runs, so messages logged in the meantime
 * appear with it.
 */
#include "scene/debug/DebugObject.h"

#include "events/ThreadHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

DebugObject::Lease DebugObject::instance() {
    return LiveInstance<DebugObject>::Shared().Hold();
}

void DebugObject::Log(const std::string& message) {
    // The lease spans the call, so the log cannot be destroyed while ShowLog runs.
    if (Lease live = instance()) {
        live->ShowLog(message);
    }
}

void DebugObject::ShowLog(const std::string& message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
        while (messages_.size() > kMaxMessages) {
            messages_.pop_front();
        }
        std::string text;
        for (const std::string& m : messages_) {
            // The break goes before each message, so "a" and "b" give "\na\nb" and the text opens
            // with an empty line.
            text += '\n';
            text += m;
        }
        composed_ = std::move(text);
    }
    // A handle rather than `this`: the log may be gone by the frame the call runs in.
    Ref<DebugObject> self(this);
    ThreadHelper::RunInMainThread([self] {
        if (DebugObject* log = self.get()) {
            log->ShowMessage();
        }
    });
}

void DebugObject::ShowMessage() {
    shownText_ = debugTextString();
    if (Text* text = debugText.get()) {
        text->SetText(shownText_);
    }
}

std::string DebugObject::debugTextString() const {
    std::lock_guard lock(mutex_);
    return composed_;
}

std::deque<std::string> DebugObject::MessageList() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

void DebugObject::Start() {
    LiveInstance<DebugObject>::Shared().ClaimOrStandDown(*this);
}

void DebugObject::OnCloned(const CloneMap& map) {
    debugText = map.Remap(debugText);
}

void DebugObject::OnDestroy() {
    LiveInstance<DebugObject>::Shared().Release(*this);
}

}  // namespace canopy
