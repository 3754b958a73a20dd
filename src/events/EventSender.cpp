/*
 * Passes eventName to the shared dispatcher's plain send, without object or values.
 */
#include "events/EventSender.h"

#include "events/EventDispacher.h"

namespace canopy {

void EventSender::Send() {
    EventDispacher::GetInstance().send(eventName);
}

}  // namespace canopy
