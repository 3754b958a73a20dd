#pragma once
// Chooses the music by the view: the main view's piece while the main view shows, the duel's
// otherwise. Each piece is a music player on an object of its own; the one chosen is switched on
// and started afresh (taking over the shared music source), the other switched off.
#include "audio/BGMPlayer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class ViewMusicScript final : public Behaviour {
public:
    ViewMusicScript() = default;
    ViewMusicScript(const ViewMusicScript&) = default;

    Ref<GameObject> MainView;
    Ref<BGMPlayer> MainMusic;
    Ref<BGMPlayer> DuelMusic;

protected:
    void Update() override;

private:
    int playing_ = -1;  // 0 main, 1 duel, -1 none yet
};

}  // namespace canopy
