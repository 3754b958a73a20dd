#pragma once
// A short message over the game: Show puts the text on the toast (the first Text below its object)
// and shows the object's children for `seconds` of real time (paused or not), then hides them
// again; a newer message replaces the one showing and starts its time afresh.
#include <string>

#include "platform/core/Behaviour.h"

namespace canopy {

class ToastScript final : public Behaviour {
public:
    static constexpr float kSeconds = 3.0f;

    ToastScript() = default;
    ToastScript(const ToastScript&) = default;

    void Show(const std::string& text, float seconds = kSeconds);
    // What the toast says of a screenshot written to `path`: where it went, or, where the page
    // hands the file to the browser as a download (`downloaded`), the file's name the player gets.
    [[nodiscard]] static std::string ScreenshotMessage(const std::string& path, bool downloaded);
    [[nodiscard]] bool IsShowing() const { return left_ > 0; }

protected:
    void Update() override;

private:
    void SetShown(bool shown);
    float left_ = 0;
};

}  // namespace canopy
