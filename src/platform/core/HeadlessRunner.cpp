/*
 * Ticks an engine in a plain loop; the stop check follows the tick and afterFrame, so the frame
 * that ends a run is counted too.
 */
#include "platform/core/HeadlessRunner.h"

namespace canopy {

int HeadlessRunner::Run(Engine& engine, const HeadlessRunSettings& settings) {
    int frames = 0;
    while (settings.frameLimit < 0 || frames < settings.frameLimit) {
        engine.Tick(settings.frameLength);
        ++frames;
        if (settings.afterFrame) {
            settings.afterFrame(frames);
        }
        if (settings.stop && settings.stop()) {
            break;
        }
    }
    return frames;
}

}  // namespace canopy
