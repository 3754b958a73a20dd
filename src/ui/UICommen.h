#pragma once
// Opens a panel from a template under the scene's canvas (the object named "Canvas", found once
// and remembered) and closes its own panel.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/process/ResetRegistry.h"
#include "platform/ui/Canvas.h"

namespace canopy {

class UICommen final : public Behaviour {
public:
    UICommen() = default;
    UICommen(const UICommen&) = default;

    Ref<GameObject> OpenUIPrefab;
    static inline Ref<Canvas> m_canvas;
    static inline const bool canvasReset_ = ResetRegistry::Add("UICommen", [] { m_canvas = nullptr; });
    int shopID = 2;  // kept for the panels that read it; the component itself does not

    // A copy of OpenUIPrefab under the canvas, keeping its local placement, active; nullptr when
    // there is no template.
    GameObject* OpenUI();
    void CloseUI();
};

}  // namespace canopy
