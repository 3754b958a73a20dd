/*
 * Carries server responses from the connections' threads to handler lists on the main thread.
 * Workers go through the static functions, which lease the registered dispatcher and then queue a
 * response or set the disconnect flag under mutex_. FixedUpdate takes responses out one at a time,
 * dispatchHandle acts on each, and Route maps its code to one handler list. Start registers the
 * dispatcher and OnDestroy withdraws it.
 */
#include "net/SocketEventHandle.h"

#include <utility>

#include "net/APIS.h"
#include "net/CustomSocket.h"

namespace canopy {

SocketEventHandle::Lease SocketEventHandle::getInstance() {
    return LiveInstance<SocketEventHandle>::Shared().Hold();
}

SocketEventHandle::Handover SocketEventHandle::AddResponseToInstance(ClientResponse response) {
    // The lease is held until the function returns, so the dispatcher cannot be destroyed between
    // the check and the call.
    Lease live = getInstance();
    if (!live) {
        return Handover::NoDispatcher;
    }
    return live->addResponse(std::move(response)) ? Handover::Queued : Handover::QueueFull;
}

bool SocketEventHandle::NoticeDisConectToInstance() {
    Lease live = getInstance();
    if (!live) {
        return false;
    }
    live->noticeDisConect();
    return true;
}

namespace {

// The size charged against the byte limits: a 10-byte message with 5 data bytes weighs 15. A
// response with neither weighs 0, so only the count limit bounds those.
std::size_t Weight(const ClientResponse& response) {
    return response.message.size() + response.bytes.size();
}

}  // namespace

bool SocketEventHandle::addResponse(ClientResponse response) {
    // Measured before the move below empties the response.
    const std::size_t weight = Weight(response);
    std::lock_guard lock(mutex_);
    // Subtracting from the limit avoids an overflowing sum, and testing the weight first keeps the
    // subtraction from wrapping below zero. With a limit of 1000 and a weight of 300, up to 700
    // queued bytes are accepted, and 701 are refused.
    if (callBackResponseList.size() >= limits.maxQueued || weight > limits.maxQueuedBytes ||
        queuedBytes_ > limits.maxQueuedBytes - weight) {
        return false;
    }
    queuedBytes_ += weight;
    callBackResponseList.push_back(std::move(response));
    return true;
}

// Being a flag and not a queue entry, several reports before the next announcement merge into one,
// and a full queue cannot refuse it.
void SocketEventHandle::noticeDisConect() {
    std::lock_guard lock(mutex_);
    isDisconnet_ = true;
}

// A snapshot: workers may add responses as soon as the lock is released.
std::size_t SocketEventHandle::queuedResponses() const {
    std::lock_guard lock(mutex_);
    return callBackResponseList.size();
}

std::size_t SocketEventHandle::queuedBytes() const {
    std::lock_guard lock(mutex_);
    return queuedBytes_;
}

bool SocketEventHandle::isDisconnet() const {
    std::lock_guard lock(mutex_);
    return isDisconnet_;
}

void SocketEventHandle::Start() {
    LiveInstance<SocketEventHandle>::Shared().Replace(
        *this);  // the latest dispatcher to start is the one the connections feed
}

void SocketEventHandle::OnDestroy() {
    LiveInstance<SocketEventHandle>::Shared().Release(*this);
}

void SocketEventHandle::FixedUpdate() {
    // At least one response a step, then up to the step's share; the rest waits for the next step.
    std::size_t count = 0;
    std::size_t bytes = 0;
    bool drained = false;
    for (;;) {
        ClientResponse response;
        {
            // The lock covers taking one response, not dispatching it. Handlers may therefore call
            // addResponse, which locks the same non-recursive mutex, and workers are not held up
            // by a slow handler.
            std::lock_guard lock(mutex_);
            if (callBackResponseList.empty()) {
                // Set only when the queue was seen empty. A step that stops at its limits leaves
                // it false, so a pending disconnect waits behind the remaining responses.
                drained = true;
                break;
            }
            // With the default limits, 300 small responses take two steps, 256 and then 44. A
            // single 5 MiB response still goes out because count is 0, and then ends the step.
            if (count > 0 && (count >= limits.perStep || bytes >= limits.perStepBytes)) {
                break;
            }
            response = std::move(callBackResponseList.front());
            callBackResponseList.pop_front();
            // Must subtract the same weight addResponse added, so that the total returns to 0 with
            // an empty queue.
            queuedBytes_ -= Weight(response);
        }
        ++count;
        bytes += Weight(response);
        dispatchHandle(response);
    }
    bool announce = false;
    if (drained) {
        std::lock_guard lock(mutex_);
        // Reads and clears the flag in one locked step, so a disconnect reported during the
        // announcement stays pending for a later step. It is cleared even when nobody subscribes
        // to disConnetNotice.
        announce = std::exchange(isDisconnet_, false);
    }
    if (announce && !disConnetNotice.empty()) {
        disConnetNotice.Invoke();
    }
}

// A close code is acted on here and reaches no handler list. A response whose code has no list, or
// whose list is empty, is dropped silently.
void SocketEventHandle::dispatchHandle(const ClientResponse& response) {
    if (response.headCode == APIS::CLOSE_RESPONSE) {
        (connection != nullptr ? *connection : CustomSocket::getInstance()).closeSocket();
        return;
    }
    ServerCallBackEvent* handlers = Route(response.headCode);
    if (handlers != nullptr && !handlers->empty()) {
        handlers->Invoke(response);
    }
}

// The pointer refers to a member of this dispatcher, so it must not outlive it. A new response
// code needs a case here before its subscribers hear anything.
ServerCallBackEvent* SocketEventHandle::Route(std::int32_t headCode) {
    switch (headCode) {
        case APIS::LOGIN_RESPONSE:
            return &LoginCallBack;
        case APIS::JOIN_ROOM_RESPONSE:
            return &JoinRoomCallBack;
        case APIS::JOIN_ROOM_NOICE:
            return &otherUserJointRoomCallBack;
        case APIS::CREATEROOM_RESPONSE:
            return &CreateRoomCallBack;
        case APIS::STARTGAME_RESPONSE_NOTICE:
            return &StartGameNotice;
        case APIS::PICKCARD_RESPONSE:
            return &pickCardCallBack;
        case APIS::OTHER_PICKCARD_RESPONSE_NOTICE:
            return &otherPickCardCallBack;
        case APIS::RETURN_INFO_RESPONSE:
            return &btnActionShow;
        case APIS::CHUPAI_RESPONSE:
            return &putOutCardCallBack;
        case APIS::PENGPAI_RESPONSE:
            return &PengCardCallBack;
        case APIS::GANGPAI_RESPONSE:
            return &GangCardCallBack;
        case APIS::OTHER_GANGPAI_NOICE:
            return &gangCardNotice;
        case APIS::HUPAI_RESPONSE:
            return &HupaiCallBack;
        case APIS::HUPAIALL_RESPONSE:
            return &FinalGameOverCallBack;
        case APIS::BACK_LOGIN_RESPONSE:
            return &RoomBackResponse;
        case APIS::OUT_ROOM_RESPONSE:
            return &outRoomCallback;
        case APIS::DISSOLIVE_ROOM_RESPONSE:
            return &dissoliveRoomResponse;
        case APIS::PrepareGame_MSG_RESPONSE:
            return &gameReadyNotice;
        case APIS::ERROR_RESPONSE:
            return &serviceErrorNotice;
        case APIS::MicInput_Response:
            return &micInputNotice;
        case APIS::MessageBox_Notice:
            return &messageBoxNotice;
        case APIS::CARD_CHANGE:
            return &cardChangeNotice;
        case APIS::OFFLINE_NOTICE:
            return &offlineNotice;
        case APIS::ONLINE_NOTICE:
            return &onlineNotice;
        case APIS::PRIZE_RESPONSE:
            return &giftResponse;
        case APIS::RETURN_ONLINE_RESPONSE:
            return &returnGameResponse;
        case APIS::Game_FollowBander_Notice:
            return &gameFollowBanderNotice;
        case APIS::GAME_BROADCAST:
            return &gameBroadcastNotice;
        case APIS::CONTACT_INFO_RESPONSE:
            return &contactInfoResponse;
        case APIS::HOST_UPDATEDRAW_RESPONSE:
            return &hostUpdateDrawResponse;
        case APIS::ZHANJI_REPORTER_REPONSE:
            return &zhanjiResponse;
        case APIS::ZHANJI_DETAIL_REPORTER_REPONSE:
            return &zhanjiDetailResponse;
        case APIS::GAME_BACK_PLAY_RESPONSE:
            return &gameBackPlayResponse;
        case APIS::OTHER_TELE_LOGIN:
            return &otherTeleLogin;
        default:
            return nullptr;
    }
}

}  // namespace canopy
