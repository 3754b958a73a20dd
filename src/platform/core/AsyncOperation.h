#pragma once
// A scene being loaded in the background (Engine::LoadSceneAsync). Its builder runs one group per
// frame at the end of the frame (from the frame after the one it was asked for in, so that frame is
// shown as it is), into a scene that is not live yet, while the current scene plays on; progress
// climbs from 0 to 0.9 as the groups are built. With allowSceneActivation (the
// default) the new scene replaces the current one at the end of the frame in which it is ready;
// held back, progress stays at 0.9 until it is allowed. Then progress is 1 and isDone true.
//
// A load that fails (its builder throws) is done with progress at what it reached, failed() true
// and the current scene kept; the error is in the log.
#include <string>

namespace canopy {
namespace detail {
class SceneLoader;
}

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    bool allowSceneActivation = true;

    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] const std::string& sceneName() const { return sceneName_; }

private:
    friend class detail::SceneLoader;  // the one that loads it reports how far it got
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace canopy
