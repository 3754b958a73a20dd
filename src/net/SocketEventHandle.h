#pragma once
// Routes game-server responses to their handlers on the main thread. The connections hand
// responses over from their worker threads with addResponse (a locked first-in first-out queue) and
// report a lost connection with noticeDisConect (a flag); every fixed step dispatches the queue in
// order, a response queued by a handler included, up to a bounded amount per step (so a flood
// cannot stall one step), and once the queue is empty announces a pending disconnect once.
// The queue itself is bounded in responses and bytes: a response that would pass the bound is
// refused, and the connection that offered it closes itself and reports the disconnect.
// The scene's dispatcher registers itself as the instance when it starts.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "net/ClientResponse.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/LiveInstance.h"

namespace canopy {

class CustomSocket;

using ServerCallBackEvent = MulticastDelegate<const ClientResponse&>;
using ServerDisconnectCallBackEvent = MulticastDelegate<>;

// Bounds on the responses waiting for the main thread, so a flooding server can neither grow the
// queue without end nor stall a fixed step: addResponse refuses one past the queue's bounds, and a
// step that reaches its own bounds leaves the rest for the next step.
struct ResponseLimits {
    std::size_t maxQueued = 4096;                                // responses waiting for a fixed step
    std::size_t maxQueuedBytes = std::size_t{64} * 1024 * 1024;  // their message and data bytes
    std::size_t perStep = 256;                                   // responses one fixed step dispatches
    std::size_t perStepBytes = std::size_t{4} * 1024 * 1024;     // bytes after which a step stops
};

class SocketEventHandle : public Behaviour {
public:
    SocketEventHandle() = default;
    // A copy has its own (empty) queue; handler lists belong to the original's subscribers.
    SocketEventHandle(const SocketEventHandle& other)
        : Behaviour(other), connection(other.connection), limits(other.limits) {}

    using Lease = LiveInstance<SocketEventHandle>::Lease;

    // The registered dispatcher, kept from destruction while the lease lives (any thread); empty when
    // none is.
    static Lease getInstance();
    enum class Handover { Queued, NoDispatcher, QueueFull };
    // From any thread: hand a response or a disconnect to the registered dispatcher, if one is live.
    static Handover AddResponseToInstance(ClientResponse response);
    // False when no dispatcher is live.
    static bool NoticeDisConectToInstance();

    // Any thread. False, and the response dropped, when it would take the queue past its limits.
    bool addResponse(ClientResponse response);
    void noticeDisConect();
    // Main thread.
    void dispatchHandle(const ClientResponse& response);

    [[nodiscard]] std::size_t queuedResponses() const;
    [[nodiscard]] std::size_t queuedBytes() const;
    [[nodiscard]] bool isDisconnet() const;

    void Start() override;
    void FixedUpdate() override;

    // The connection a CLOSE_RESPONSE closes; the process's game-server connection when unset.
    CustomSocket* connection = nullptr;
    // Set before the connections feed the dispatcher.
    ResponseLimits limits;

    ServerCallBackEvent LoginCallBack;
    ServerCallBackEvent CreateRoomCallBack;
    ServerCallBackEvent JoinRoomCallBack;
    ServerCallBackEvent StartGameNotice;
    ServerCallBackEvent pickCardCallBack;
    ServerCallBackEvent otherPickCardCallBack;
    ServerCallBackEvent putOutCardCallBack;
    ServerCallBackEvent otherUserJointRoomCallBack;
    ServerCallBackEvent PengCardCallBack;
    ServerCallBackEvent GangCardCallBack;
    ServerCallBackEvent HupaiCallBack;
    ServerCallBackEvent FinalGameOverCallBack;
    ServerCallBackEvent gangCardNotice;
    ServerCallBackEvent btnActionShow;
    ServerCallBackEvent outRoomCallback;
    ServerCallBackEvent dissoliveRoomResponse;
    ServerCallBackEvent gameReadyNotice;
    ServerCallBackEvent micInputNotice;
    ServerCallBackEvent messageBoxNotice;
    ServerCallBackEvent serviceErrorNotice;
    ServerCallBackEvent backLoginNotice;  // never raised: code 4098 goes to RoomBackResponse
    ServerCallBackEvent RoomBackResponse;
    ServerCallBackEvent cardChangeNotice;
    ServerCallBackEvent offlineNotice;
    ServerCallBackEvent onlineNotice;
    ServerCallBackEvent giftResponse;
    ServerCallBackEvent returnGameResponse;
    ServerCallBackEvent gameFollowBanderNotice;
    ServerCallBackEvent gameBroadcastNotice;
    ServerDisconnectCallBackEvent disConnetNotice;
    ServerCallBackEvent contactInfoResponse;
    ServerCallBackEvent hostUpdateDrawResponse;
    ServerCallBackEvent zhanjiResponse;
    ServerCallBackEvent zhanjiDetailResponse;
    ServerCallBackEvent gameBackPlayResponse;
    ServerCallBackEvent otherTeleLogin;

protected:
    void OnDestroy() override;

private:
    // The handler list a response code is routed to, or nullptr for codes that reach nothing.
    ServerCallBackEvent* Route(std::int32_t headCode);

    mutable std::mutex mutex_;  // guards the queue and the flag against the connections' threads
    std::deque<ClientResponse> callBackResponseList;
    std::size_t queuedBytes_ = 0;
    bool isDisconnet_ = false;
};

}  // namespace canopy
