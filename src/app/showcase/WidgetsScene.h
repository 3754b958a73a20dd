#pragma once
// The widgets showcase: every widget of the framework live in one scene, on the 720 x 1280 design
// canvas (scaled to width on portrait screens, to height from 16:9 on). A scrolling list of 30
// cells that takes drags and flings, bars that ease to new values, fading and blinking texts,
// world objects that take touches, wrapped text, anchored panels in the corners, a strip that
// glides to its end, and objects laid out again for the screen's proportions.
#include <string>

namespace canopy {

class GameObject;

struct WidgetsScene {
    // Registers the cell template and builds the scene into the active scene.
    static void Build();
    // Screen points of interest for scripted input, in pixels (origin bottom-left).
    static bool ListCentre(float& x, float& y);
    static bool KnobCentre(float& x, float& y);
    static bool TargetCentre(float& x, float& y);
    // A one-line state summary (scroll position, counts) for the run log.
    static std::string Summary();
};

}  // namespace canopy
