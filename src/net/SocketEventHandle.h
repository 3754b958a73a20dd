#pragma once
// Routes game-server responses to their handlers on the main thread. The connections hand
// responses over from their worker threads with addResponse (a locked first-in first-out queue) and
// report a lost connection with noticeDisConect (a flag); every fixed step drains the queue in order,
// a response queued by a handler included, and then announces a pending disconnect once.
// The scene's dispatcher registers itself as the instance when it starts.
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

class SocketEventHandle : public Behaviour {
public:
    SocketEventHandle() = default;
    // A copy has its own (empty) queue; handler lists belong to the original's subscribers.
    SocketEventHandle(const SocketEventHandle& other) : Behaviour(other), connection(other.connection) {}

    using Lease = LiveInstance<SocketEventHandle>::Lease;

    // The registered dispatcher, kept from destruction while the lease lives (any thread); empty when
    // none is.
    static Lease getInstance();
    // From any thread: hand a response or a disconnect to the registered dispatcher, if one is live.
    // False when none is.
    static bool AddResponseToInstance(ClientResponse response);
    static bool NoticeDisConectToInstance();

    // Any thread.
    void addResponse(ClientResponse response);
    void noticeDisConect();
    // Main thread.
    void dispatchHandle(const ClientResponse& response);

    [[nodiscard]] std::size_t queuedResponses() const;
    [[nodiscard]] bool isDisconnet() const;

    void Start() override;
    void FixedUpdate() override;

    // The connection a CLOSE_RESPONSE closes; the process's game-server connection when unset.
    CustomSocket* connection = nullptr;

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
    bool isDisconnet_ = false;
};

}  // namespace canopy
