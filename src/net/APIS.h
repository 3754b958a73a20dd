#pragma once
// The game-server protocol's vocabulary: every request and response code, and the deployment
// addresses. The addresses are settings: LoadSettings reads them from a JSON configuration file
// and the environment; the defaults point at this machine, never at a public host.
#include <cstdint>
#include <string>

#include "platform/process/ResetRegistry.h"

namespace canopy {

class APIS {
public:
    // Deployment settings (written at start-up on the main thread, read by the connections).
    static inline std::string socketUrl = "127.0.0.1";
    static inline std::int32_t socketPort = 10122;
    static inline std::string chatSocketUrl = "127.0.0.1";
    static inline std::int32_t chatSocketPort = 10112;
    static inline std::int32_t simpleSocketPort = 1101;  // the older client's port
    static inline std::string UPDATE_INFO_JSON_URL = "http://127.0.0.1/downLoad/appDown/update.xml";
    static inline std::string PIC_PATH = "http://127.0.0.1:8080/";
    static inline std::string ImgUrl = "http://127.0.0.1:9096/";
    static inline std::string timeURL = "http://127.0.0.1/cgi-bin/cgi_svrtime";
    static inline const bool settingsReset_ = ResetRegistry::Add("APIS", [] {
        socketUrl = "127.0.0.1";
        socketPort = 10122;
        chatSocketUrl = "127.0.0.1";
        chatSocketPort = 10112;
        simpleSocketPort = 1101;
        UPDATE_INFO_JSON_URL = "http://127.0.0.1/downLoad/appDown/update.xml";
        PIC_PATH = "http://127.0.0.1:8080/";
        ImgUrl = "http://127.0.0.1:9096/";
        timeURL = "http://127.0.0.1/cgi-bin/cgi_svrtime";
    });

    // Applies, in this order, the JSON object in the file named by CANOPY_NET_CONFIG (keys as the
    // field names above) and the environment variables CANOPY_SOCKET_URL, CANOPY_SOCKET_PORT,
    // CANOPY_CHAT_SOCKET_URL, CANOPY_CHAT_SOCKET_PORT, CANOPY_SIMPLE_SOCKET_PORT, CANOPY_TIME_URL,
    // CANOPY_UPDATE_INFO_JSON_URL, CANOPY_PIC_PATH, CANOPY_IMG_URL. A missing file or variable keeps
    // the current value; an unreadable file or a bad value is logged and skipped.
    static void LoadSettings();
    // The same from an explicit file (empty path: environment only).
    static void LoadSettings(const std::string& configPath);

    static constexpr std::int32_t head = 48;
    static constexpr std::int32_t headRESPONSE = 49;
    static constexpr std::int32_t CLOSE_RESPONSE = 0;
    static constexpr std::int32_t LOGIN_REQUEST = 1;
    static constexpr std::int32_t LOGIN_RESPONSE = 2;
    static constexpr std::int32_t JOIN_ROOM_REQUEST = 3;
    static constexpr std::int32_t JOIN_ROOM_RESPONSE = 4;
    static constexpr std::int32_t JOIN_ROOM_NOICE = 0x10A004;
    static constexpr std::int32_t CREATEROOM_REQUEST = 9;
    static constexpr std::int32_t CREATEROOM_RESPONSE = 0x10;
    static constexpr std::int32_t STARTGAME_RESPONSE_NOTICE = 0x12;
    static constexpr std::int32_t PICKCARD_RESPONSE = 0x100004;
    static constexpr std::int32_t OTHER_PICKCARD_RESPONSE_NOTICE = 0x100014;
    static constexpr std::int32_t RETURN_INFO_RESPONSE = 0x100000;
    static constexpr std::int32_t CHUPAI_REQUEST = 0x100001;
    static constexpr std::int32_t CHUPAI_RESPONSE = 0x100002;
    static constexpr std::int32_t PENGPAI_REQUEST = 0x100005;
    static constexpr std::int32_t PENGPAI_RESPONSE = 0x100006;
    static constexpr std::int32_t GANGPAI_REQUEST = 0x100007;
    static constexpr std::int32_t GANGPAI_RESPONSE = 0x100008;
    static constexpr std::int32_t OTHER_GANGPAI_NOICE = 0x10A008;
    static constexpr std::int32_t HUPAI_REQUEST = 0x100009;
    static constexpr std::int32_t HUPAI_RESPONSE = 0x100010;
    static constexpr std::int32_t HUPAIALL_RESPONSE = 0x100110;
    static constexpr std::int32_t GAVEUP_REQUEST = 0x100015;
    static constexpr std::int32_t BACK_LOGIN_REQUEST = 0x1001;
    static constexpr std::int32_t BACK_LOGIN_RESPONSE = 0x1002;
    static constexpr std::int32_t OUT_ROOM_REQUEST = 0x13;
    static constexpr std::int32_t OUT_ROOM_RESPONSE = 0x14;
    static constexpr std::int32_t DISSOLIVE_ROOM_REQUEST = 0x113;
    static constexpr std::int32_t DISSOLIVE_ROOM_RESPONSE = 0x114;
    static constexpr std::int32_t PrepareGame_MSG_REQUEST = 0x333333;
    static constexpr std::int32_t PrepareGame_MSG_RESPONSE = 0x444444;
    static constexpr std::int32_t ERROR_RESPONSE = 0xFFFF09;
    static constexpr std::int32_t MicInput_Request = 0xC8;
    static constexpr std::int32_t MicInput_Response = 0xC9;
    static constexpr std::int32_t LoginChat_Request = 0xCA;
    static constexpr std::int32_t MessageBox_Request = 0xCB;
    static constexpr std::int32_t MessageBox_Notice = 0xCC;
    static constexpr std::int32_t QUITE_LOGIN = 0x555555;
    static constexpr std::int32_t CARD_CHANGE = 0x777777;
    static constexpr std::int32_t OFFLINE_NOTICE = 0x15;
    static constexpr std::int32_t ONLINE_NOTICE = 0x1111;
    static constexpr std::int32_t PRIZE_RESPONSE = 0x999999;
    static constexpr std::int32_t GET_PRIZE = 0x888888;
    static constexpr std::int32_t RETURN_ONLINE_RESPONSE = 0x1003;
    static constexpr std::int32_t REQUEST_CURRENT_DATA = 0x1004;
    static constexpr std::int32_t Game_FollowBander_Notice = 0x100016;
    static constexpr std::int32_t GAME_BROADCAST = 0x157777;
    static constexpr std::int32_t CONTACT_INFO_REQUEST = 0x156666;
    static constexpr std::int32_t CONTACT_INFO_RESPONSE = 0x155555;
    static constexpr std::int32_t HOST_UPDATEDRAW_RESPONSE = 0x10111;
    static constexpr std::int32_t ZHANJI_REPOTER_REQUEST = 0x2001;
    static constexpr std::int32_t ZHANJI_REPORTER_REPONSE = 0x2002;
    static constexpr std::int32_t ZHANJI_DETAIL_REPORTER_REPONSE = 0x2003;
    static constexpr std::int32_t ZHANJI_SEARCH_REQUEST = 0x2004;
    static constexpr std::int32_t GAME_BACK_PLAY_REQUEST = 0x3001;
    static constexpr std::int32_t GAME_BACK_PLAY_RESPONSE = 0x3002;
    static constexpr std::int32_t TIP_MESSAGE = 0x160016;
    static constexpr std::int32_t OTHER_TELE_LOGIN = 0x211211;
};

}  // namespace canopy
