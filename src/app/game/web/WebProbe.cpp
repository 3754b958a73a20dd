// What the page can ask the running game, for whoever drives it from outside (the end-to-end test in
// headless Chromium): which view shows, the duel's counters and score, the stored progress, and the
// pull that would send an arrow into the enemy. Screen points are the game's: drawable pixels, y up
// from the bottom row. Only reads; the game is played through the page's real touch and mouse events.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/flow/LocalData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out + "\"";
}

std::string& Reply() {
    // process-lifetime: the buffer of the reply handed to the page, rewritten by each call
    static std::string reply;
    return reply;
}

}  // namespace

extern "C" {

// {"view": "main"|"settle"|"game"|"none", "screen": [w, h], "level", "hits", "headShots",
//  "canShoot", "pressed", "scoreShown", "scoreText", "storedLevel", "bestScore"} as JSON; valid until
//  the next call.
EMSCRIPTEN_KEEPALIVE const char* canopy_probe_state() {
    using namespace canopy;
    const SceneLookup scene = SceneLookup::Find();
    const char* view = "none";
    if (scene.settleView != nullptr && scene.settleView->activeSelf()) {
        view = "settle";
    } else if (scene.mainView != nullptr && scene.mainView->activeSelf()) {
        view = "main";
    } else if (scene.game != nullptr) {
        view = "game";
    }
    const GameManageScript* game = scene.game.get();
    bool canShoot = false;
    bool scoreShown = false;
    std::string scoreText;
    if (game != nullptr) {
        const TargetManageScript* target =
            game->Target != nullptr ? game->Target->GetComponent<TargetManageScript>() : nullptr;
        canShoot = game->IsStartGame && game->IsCanShoot && !game->IsMouseDown && target != nullptr &&
                   target->HasTarget();
        scoreShown = game->ScoreUI != nullptr && game->ScoreUI->activeInHierarchy();
        const Text* text =
            game->ScoreUI != nullptr ? game->ScoreUI->GetComponentInChildren<Text>(true) : nullptr;
        if (text != nullptr) {
            scoreText = text->text();
        }
    }
    LocalData& data = LocalData::instance();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"view\":\"%s\",\"screen\":[%d,%d],\"level\":%d,\"hits\":%d,\"headShots\":%d,"
                  "\"canShoot\":%s,\"pressed\":%s,\"scoreShown\":%s,\"scoreText\":%s,\"storedLevel\":%d,"
                  "\"bestScore\":%d}",
                  view, Screen::width(), Screen::height(), GameManageScript::Level,
                  game != nullptr ? game->ShootMonsterNum : 0, game != nullptr ? game->ShootHeadNum : 0,
                  canShoot ? "true" : "false", game != nullptr && game->IsMouseDown ? "true" : "false",
                  scoreShown ? "true" : "false", Quoted(scoreText).c_str(), data.GetAchieveLevel(),
                  data.GetMaxScore());
    Reply() = buf;
    return Reply().c_str();
}

// The buttons that take presses now, as JSON: [{"name", "label", "rect": [left, bottom, right, top]}]
// in drawable pixels, y up; with the screen's pixels a point and safe insets beside them:
// {"pixelsPerPoint", "insets": [left, right, top, bottom], "buttons": [...]}.
EMSCRIPTEN_KEEPALIVE const char* canopy_probe_controls() {
    using namespace canopy;
    std::string list;
    Engine::Current().GetSystem<UISystem>().ForEachGraphic([&](Graphic& g) {
        const Button* button = g.gameObject().GetComponent<Button>();
        const RectTransform* rect = g.rectTransform();
        if (button == nullptr || rect == nullptr || !button->interactable || !button->isActiveAndEnabled() ||
            button->targetGraphic.get() != &g) {
            return;
        }
        Vector3 c[4];
        rect->GetWorldCorners(c);
        const Text* label = g.gameObject().GetComponentInChildren<Text>();
        char buf[512];
        std::snprintf(buf, sizeof buf, "%s{\"name\":%s,\"label\":%s,\"rect\":[%.1f,%.1f,%.1f,%.1f]}",
                      list.empty() ? "" : ",", Quoted(g.gameObject().name).c_str(),
                      Quoted(label != nullptr ? label->text() : "").c_str(), static_cast<double>(c[0].x),
                      static_cast<double>(c[0].y), static_cast<double>(c[2].x), static_cast<double>(c[2].y));
        list += buf;
    });
    const ScreenInsets in = Screen::safeInsets();
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"pixelsPerPoint\":%.3f,\"insets\":[%.1f,%.1f,%.1f,%.1f],\"buttons\":[",
                  static_cast<double>(Screen::pixelsPerPoint()), static_cast<double>(in.left),
                  static_cast<double>(in.right), static_cast<double>(in.top), static_cast<double>(in.bottom));
    Reply() = head + list + "]}";
    return Reply().c_str();
}

// The pull from a press at (x, y) that sends the arrow into the enemy's body, as "[x, y]", or "null"
// when no duel is on.
EMSCRIPTEN_KEEPALIVE const char* canopy_probe_pull(float x, float y) {
    using namespace canopy;
    const SceneLookup scene = SceneLookup::Find();
    const GameManageScript* game = scene.game.get();
    const LeadingManageScript* hero = game != nullptr && game->Leading != nullptr
                                          ? game->Leading->GetComponent<LeadingManageScript>()
                                          : nullptr;
    if (hero == nullptr || scene.camera == nullptr || !game->IsStartGame) {
        Reply() = "null";
        return Reply().c_str();
    }
    const Vector3 aim = AutoplayBot::AimPointOf(*game, AutoplayBot::Aim::Body);
    const Vector2 pull = AutoplayBot::PullPointFor(*hero, *scene.camera, {x, y}, aim, 0.0f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f]", static_cast<double>(pull.x), static_cast<double>(pull.y));
    Reply() = buf;
    return Reply().c_str();
}

}  // extern "C"
