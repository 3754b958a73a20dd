#pragma once
// Fires a configured dispatcher event; meant to be bound to a control (a button's click).
#include <string>

#include "platform/core/Behaviour.h"

namespace canopy {

class EventSender : public Behaviour {
public:
    void Send();

    std::string eventName;
};

}  // namespace canopy
