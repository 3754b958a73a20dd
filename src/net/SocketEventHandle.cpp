/*
 * Moves server responses from the threads that receive them into the fixed step. The static entry
 * points take a lease on the registered dispatcher and append to its queue or set its disconnect
 * flag. FixedUpdate later takes the responses out one at a time and passes them to dispatchHandle,
 * which either closes the connection or raises the handler list that Route picks. One mutex covers
 * the queue and the flag, and handlers run with it released. Until Start has registered a
 * dispatcher, the static calls deliver nothing.
 */
#include "net/SocketEventHandle.h"

#include <utility>

#include "net/APIS.h"
#include "net/CustomSocket.h"

namespace canopy {

SocketEventHandle::Lease SocketEventHandle::getInstance() {
    return LiveInstance<SocketEventHandle>::Shared().Hold();
}

bool SocketEventHandle::AddResponseToInstance(ClientResponse response) {
    // The lease stays in scope until the function returns, so the dispatcher cannot be destroyed
    // between the check and the push.
    Lease live = getInstance();
    if (!live) {
        return false;
    }
    live->addResponse(std::move(response));
    return true;
}

bool SocketEventHandle::NoticeDisConectToInstance() {
    Lease live = getInstance();
    if (!live) {
        return false;
    }
    live->noticeDisConect();
    return true;
}

void SocketEventHandle::addResponse(ClientResponse response) {
    std::lock_guard lock(mutex_);
    callBackResponseList.push_back(std::move(response));
}

void SocketEventHandle::noticeDisConect() {
    std::lock_guard lock(mutex_);
    isDisconnet_ = true;
}

std::size_t SocketEventHandle::queuedResponses() const {
    std::lock_guard lock(mutex_);
    return callBackResponseList.size();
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
    // Ends the registration made in Start, so later static calls do not reach a dispatcher that is
    // going away.
    LiveInstance<SocketEventHandle>::Shared().Release(*this);
}

void SocketEventHandle::FixedUpdate() {
    // The lock is taken anew for each response and dropped before the dispatch, because a handler
    // may call addResponse, which locks the same non-recursive mutex. With two responses queued
    // and the first handler adding a third, three are dispatched before the loop ends.
    for (;;) {
        ClientResponse response;
        {
            std::lock_guard lock(mutex_);
            if (callBackResponseList.empty()) {
                break;
            }
            response = std::move(callBackResponseList.front());
            callBackResponseList.pop_front();
        }
        dispatchHandle(response);
    }
    bool announce = false;
    {
        std::lock_guard lock(mutex_);
        // Reading and clearing the flag in one locked step merges several earlier reports into one
        // notice, while a report that arrives during the notice is kept for the next step.
        announce = std::exchange(isDisconnet_, false);
    }
    // With no subscribers the pending disconnect is dropped, since the flag is already cleared.
    if (announce && !disConnetNotice.empty()) {
        disConnetNotice.Invoke();
    }
}

void SocketEventHandle::dispatchHandle(const ClientResponse& response) {
    // This code is dealt with before routing and returns, so no handler list sees it.
    if (response.headCode == APIS::CLOSE_RESPONSE) {
        (connection != nullptr ? *connection : CustomSocket::getInstance()).closeSocket();
        return;
    }
    ServerCallBackEvent* handlers = Route(response.headCode);
    // A code without a route and a routed code without subscribers end the same way: the response
    // is discarded silently.
    if (handlers != nullptr && !handlers->empty()) {
        handlers->Invoke(response);
    }
}

// Returns the address of a member, so the pointer is valid only as long as this dispatcher. A new
// response code needs its own case here, or it falls to the default and reaches no handler.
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
