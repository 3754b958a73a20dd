/*
 * Scales the camera's field of view by W / 1080, where W stays 1080 unless the screen is taller
 * than 16:9.
 */
#include "ui/CameraAdjust.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace canopy {

void CameraAdjust::Start() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    float W = 1080;
    if (h / w > 1080.0f / 1920.0f) {
        // On 1440 x 1080, W is 1440, so a field of view of 60 becomes 80.
        W = std::round(h * (1920.0f / w));
    }
    if (auto* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(camera->fieldOfView() * W / 1080.0f);
    }
}

}  // namespace canopy
