#pragma once
// A single-instance placeholder for reconnect logic; it reconnects nothing yet.
#include "platform/process/ProcessSingleton.h"

namespace canopy {

class ReConnectScript {
public:
    static ReConnectScript& getInstance() { return ProcessSingleton<ReConnectScript>::Get(); }
};

}  // namespace canopy
