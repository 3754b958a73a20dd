#include "platform/ui/Graphic.h"
#include "platform/core/GameObject.h"

#include "platform/ui/RectTransform.h"

namespace canopy {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace canopy
