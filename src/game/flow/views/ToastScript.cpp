/*
 * Shows a timed message by switching the toast's children on and off. Show sets the countdown in
 * left_, and Update runs it down in unscaled time; the toast's own object stays active.
 */
#include "game/flow/views/ToastScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace canopy {

void ToastScript::Show(const std::string& text, float seconds) {
    if (Text* label = gameObject().GetComponentInChildren<Text>(true)) {
        label->SetText(text);
    }
    left_ = seconds;
    SetShown(true);
}

// For a download, "shots/a.png" becomes "a.png". Without a slash, npos + 1 wraps to 0 and the
// whole path is kept.
std::string ToastScript::ScreenshotMessage(const std::string& path, bool downloaded) {
    if (!downloaded) {
        return "Screenshot saved: " + path;
    }
    // The page names the download after the file, without its folder.
    return "Screenshot downloaded: " + path.substr(path.find_last_of('/') + 1);
}

void ToastScript::SetShown(bool shown) {
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        transform().GetChild(i).gameObject().SetActive(shown);
    }
}

void ToastScript::Update() {
    // An idle toast stops here, so the children are hidden once, on the frame the countdown runs
    // out.
    if (left_ <= 0) {
        return;
    }
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0) {
        SetShown(false);
    }
}

}  // namespace canopy
