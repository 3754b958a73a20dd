#pragma once
// A single-instance placeholder for reconnect logic; it reconnects nothing yet.
namespace canopy {

class ReConnectScript {
public:
    static ReConnectScript& getInstance() {
        static ReConnectScript instance;
        return instance;
    }
};

}  // namespace canopy
