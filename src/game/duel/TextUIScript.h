#pragma once
// The floating "+N" after a hit: a fresh copy of the text template is handed the points, moves
// under "Canvas" near the top left, rises 50 canvas units in 0.6 s and removes itself. Each copy
// lives on its own, so quick hits show independent texts.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace canopy {

class TextUIScript : public Behaviour {
public:
    static constexpr const char* kCanvasName = "Canvas";
    static constexpr Vector3 kStart{-230, 480, 0};
    static constexpr float kRiseTo = 530;
    static constexpr float kSeconds = 0.6f;

    TextUIScript() = default;
    TextUIScript(const TextUIScript&) = default;

    // Shows "+" and `text` (the points, in decimal).
    void Init(const std::string& text);
};

}  // namespace canopy
