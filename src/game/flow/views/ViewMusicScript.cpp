/*
 * The wanted piece is worked out on every update, but the players are touched only when it differs
 * from the last choice; the initial -1 makes the first update act.
 */
#include "game/flow/views/ViewMusicScript.h"

namespace canopy {

void ViewMusicScript::Update() {
    const GameObject* main = MainView.get();
    const int wanted = main != nullptr && main->activeInHierarchy() ? 0 : 1;
    if (wanted == playing_) {
        return;
    }
    playing_ = wanted;
    BGMPlayer* chosen = (wanted == 0 ? MainMusic : DuelMusic).get();
    BGMPlayer* other = (wanted == 0 ? DuelMusic : MainMusic).get();
    // The old player goes off before the new one comes on, as both use one source.
    if (other != nullptr) {
        other->gameObject().SetActive(false);
    }
    if (chosen != nullptr) {
        chosen->IsFirstPlay = true;
        chosen->state = PlayingState::WaitPlaying;
        chosen->gameObject().SetActive(true);
    }
}

}  // namespace canopy
