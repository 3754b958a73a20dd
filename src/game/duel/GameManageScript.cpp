/*
 * Runs a duel from its building to its end: input, shot verdicts, scoring, the next enemy or
 * level, and the loss. SetPhase is the single gate: it derives the public flags, and input and
 * shot verdicts are refused unless the phase fits. A press and release in Update send the arrow
 * off; its verdict returns over EventCenter to ShootBody, ShootHead or ShootFail, which move the
 * phase on and raise the signals. Later steps are queued by name with Invoke, and LeavePlay drops
 * them all, so it has to run before new ones are queued.
 */
#include "game/duel/GameManageScript.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundConfig.h"
#include "config/DataManager.h"
#include "config/DataOneLine.h"
#include "game/duel/CameraController.h"
#include "game/duel/DuelObjects.h"
#include "game/duel/GameSound.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace canopy {

namespace {

// The number a counter shows; 0 when it shows none.
int ShownNumber(const Text* text) {
    if (text == nullptr) {
        return 0;
    }
    return std::atoi(text->text().c_str());
}

}  // namespace

using duel::ComponentOn;
using duel::CopyOf;
using duel::DestroyKept;
using duel::Midpoint;
using duel::SetActive;
using duel::StandOf;

// Invoke finds a step by these names, so each string has to match the one used where the step is
// queued.
GameManageScript::GameManageScript() {
    RegisterMethod("SetScale", &GameManageScript::SetScale);
    RegisterMethod("MoveMap", &GameManageScript::MoveMap);
    RegisterMethod("PlaySuccessAni", &GameManageScript::PlaySuccessAni);
    RegisterMethod("NextGame", &GameManageScript::NextGame);
    RegisterMethod("RemoveBlackScreen", &GameManageScript::RemoveBlackScreen);
    RegisterMethod("GameOver", &GameManageScript::GameOver);
    RegisterMethod("FadeInBlackScreen", &GameManageScript::FadeInBlackScreen);
    RegisterMethod("HideTip", &GameManageScript::HideTip);
}

// The registered methods come with the Behaviour copy, the scene's fields with GameManageFields.
GameManageScript::GameManageScript(const GameManageScript& other)
    : Behaviour(other), GameManageFields(other) {}

// ----- helpers ----------------------------------------------------------------------------------

LeadingManageScript* GameManageScript::LeadingScript() const {
    return ComponentOn<LeadingManageScript>(Leading);
}
TargetManageScript* GameManageScript::TargetScript() const {
    return ComponentOn<TargetManageScript>(Target);
}
ForestManageScript* GameManageScript::ForestScript() const {
    return ComponentOn<ForestManageScript>(Forest);
}
BGManageScript* GameManageScript::BGScript() const {
    return ComponentOn<BGManageScript>(BG);
}
TiaoUIScript* GameManageScript::TiaoScript() const {
    return ComponentOn<TiaoUIScript>(TiaoUI);
}
CameraController* GameManageScript::CameraControl() const {
    return ComponentOn<CameraController>(MainCamera);
}
Text* GameManageScript::ScoreText() const {
    const GameObject* o = ScoreUI.get();
    return o != nullptr ? o->GetComponentInChildren<Text>(true) : nullptr;
}

int GameManageScript::LevelValue(const char* key) const {
    // A table set on the controller goes before the shared one. A level without a row reads as 0.
    const DataManager& tables = LevelTable != nullptr ? *LevelTable : DataManager::instance();
    const DataOneLine* row = tables.GetLevelData(Level);
    return row != nullptr ? row->GetInt(key) : 0;
}

void GameManageScript::MakeGesture() {
    // Overwrites the reference without destroying a copy it still holds, so callers see to it that
    // none is kept: ShootFail tests for one, and LeavePlay has dropped it before a level starts.
    GestureRender = CopyOf(GestureAni);
}

// ----- phases -----------------------------------------------------------------------------------

void GameManageScript::SetPhase(DuelPhase next) {
    const DuelPhase previous = phase_;
    phase_ = next;
    // The flags are set before any signal goes out, so a listener that reads the controller sees
    // one consistent state.
    IsStartGame = next == DuelPhase::Aiming || next == DuelPhase::Flying || next == DuelPhase::MovingOn;
    IsCanShoot = next == DuelPhase::Aiming;
    IsShooting = next == DuelPhase::Flying;
    IsDuelLost = next == DuelPhase::Lost;
    if (previous != next) {
        Signals.PhaseChanged(previous, next);
    }
    // openLevel_ is 0 while no duel is open. Aiming comes round again after a free miss, a scroll
    // or a resumed entry, but only the first time opens a duel.
    if (next == DuelPhase::Aiming && openLevel_ == 0) {
        openLevel_ = Level;
        Signals.DuelStarted(Digest());
    }
}

DuelDigest GameManageScript::Digest() const {
    const bool lost = phase_ == DuelPhase::Lost;
    DuelDigest d;
    // The level being played, not the one to come: when level 4 is won, GameSuccess has already
    // raised Level to 5, while openLevel_ is still 4.
    d.level = openLevel_ != 0 ? openLevel_ : Level;
    // LoseRun has set the stored score to 0 by the time the phase is Lost, so the values it
    // returned are used.
    d.score = lost ? LastRunScore : LocalData::instance().GetScore();
    d.kills = ShootMonsterNum;
    d.bossDamage = ShootBossBlood;
    d.headRun = ShootHeadNum;
    d.boss = IsBoss;
    d.newBest = lost ? LastRunNewBest : scoring_.raisedBest();
    return d;
}

void GameManageScript::EndDuel(DuelEnd end) {
    // Makes the end count once: after GameOver has closed a lost duel, the EndDuel in InitGame
    // finds none open and raises nothing.
    if (openLevel_ == 0) {
        return;
    }
    // Taken before openLevel_ is cleared, since Digest reads it; that in turn is cleared before
    // the signals, so a listener that leads back here can't end the duel twice.
    const DuelDigest digest = Digest();
    openLevel_ = 0;
    if (end == DuelEnd::Abandoned) {
        Signals.DuelAbandoned(digest);
    }
    Signals.DuelEnded(digest, end);
}

void GameManageScript::AnswerLoosed() {
    Signals.AnswerLoosed();
}

void GameManageScript::LeavePlay(Hud hud) {
    // Drops the queued steps, such as MoveMap, NextGame or GameOver. NextGame and InitGame queue
    // their own follow-up only after this call.
    CancelInvoke();
    // The entry's zoom would otherwise finish later and open Aiming from its completion handler.
    tween.Kill();
    tween1.Kill();
    CancelDraw();
    DestroyKept(GestureRender);
    choreography_.ForgetBanner();
    const bool levelStart = hud == Hud::LevelStart;
    // A run carried into the next level keeps its score in sight.
    SetActive(ScoreUI, levelStart && LocalData::instance().GetScore() > 0);
    SetActive(TiaoUI, levelStart);
    SetActive(BackBtnUI, levelStart);
    SetActive(PauseBtnUI, false);
    SetActive(TipUI, false);
}

// ----- steps ------------------------------------------------------------------------------------

void GameManageScript::Start() {
    EventCenter::AddListener(EventName::ShootBody, CallBack<>::Bind(this, &GameManageScript::ShootBody));
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(this, &GameManageScript::ShootHead));
    EventCenter::AddListener(EventName::ShootFail, CallBack<>::Bind(this, &GameManageScript::ShootFail));
    EventCenter::AddListener(EventName::ShootLeading,
                             CallBack<>::Bind(this, &GameManageScript::ShootLeading));
    if (TargetManageScript* enemy = TargetScript()) {
        enemy->OnShootArrow.Add(Callback<>::Bind(this, &GameManageScript::AnswerLoosed));
    }
    subscribed_ = true;
}

void GameManageScript::OnDestroy() {
    // The bus outlives any scene; a controller that goes must not be called afterwards.
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    EventCenter::RemoveListener(EventName::ShootBody, CallBack<>::Bind(this, &GameManageScript::ShootBody));
    EventCenter::RemoveListener(EventName::ShootHead, CallBack<>::Bind(this, &GameManageScript::ShootHead));
    EventCenter::RemoveListener(EventName::ShootFail, CallBack<>::Bind(this, &GameManageScript::ShootFail));
    EventCenter::RemoveListener(EventName::ShootLeading,
                                CallBack<>::Bind(this, &GameManageScript::ShootLeading));
    if (TargetManageScript* enemy = TargetScript()) {
        enemy->OnShootArrow.Remove(Callback<>::Bind(this, &GameManageScript::AnswerLoosed));
    }
}

void GameManageScript::Update() {
    const int w = Screen::width();
    const int h = Screen::height();
    // A stored width of 0 means the first frame, which has nothing to compare with and is no
    // resize.
    if ((w != screenWidth_ || h != screenHeight_) && screenWidth_ != 0) {
        OnScreenResized();
    }
    screenWidth_ = w;
    screenHeight_ = h;
    choreography_.ShowBannerOnceClear(*this);
    // Done before the buttons are read, so a release in the same frame can't shoot a draw that
    // lost its focus.
    if (Input::focusLost()) {
        CancelDraw();
    }
    // Press, drag and release are handled in that order, so a quick tap that does all three in one
    // frame still passes through as a draw and its end.
    if (Input::GetMouseButtonDown(0) && !EventSystem::current().IsPointerOverGameObject()) {
        HandlePress();
    }
    if (Input::GetMouseButton(0)) {
        HandleDrag();
    }
    if (Input::GetMouseButtonUp(0)) {
        HandleRelease();
    }
}

// ----- input ------------------------------------------------------------------------------------

void GameManageScript::CancelDraw() {
    // With nothing held there is nothing to cancel, so callers such as LeavePlay can call this at
    // any time without raising a stray signal.
    if (!aim_.Drop()) {
        return;
    }
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->StopShoot();
        hero->RemoveLine();
    }
    Signals.DrawCancelled();
}

void GameManageScript::OnScreenResized() {
    // The pull was measured in the old screen's pixels and its world point moves with the new zoom.
    CancelDraw();
    if (tween.IsActive()) {
        return;  // the entry glide ends on the fitted zoom of the new shape
    }
    // The closed view also shifts sideways, so it needs the whole of SetScale; in play the view
    // stands at the origin and only the zoom is fitted.
    if (phase_ == DuelPhase::Closed) {
        SetScale();
    } else if (CameraController* cam = CameraControl()) {
        cam->FitSize(DuelWidth());
    }
}

bool GameManageScript::IsInPlay() const {
    // Entering and LevelWon count as in play here, although IsStartGame is false for both.
    return phase_ != DuelPhase::Closed && phase_ != DuelPhase::Lost;
}

void GameManageScript::HandlePress() {
    if (!IsCanShoot || IsMouseDown) {
        return;
    }
    const Vector3 pointer = Input::mousePosition();
    aim_.pressAt = pointer;
    const GameObject* camObject = MainCamera.get();
    const Camera* cam = camObject != nullptr ? camObject->GetComponent<Camera>() : Camera::main();
    if (cam == nullptr) {
        return;
    }
    const Vector3 world = cam->ScreenToWorldPoint({pointer.x, pointer.y, cam->farClipPlane()});
    // Presses at or above the top band are not an aim. Written as a negated test, it also turns
    // away a position that is not a number.
    if (!(world.y < kTopBand)) {
        return;
    }
    DestroyKept(GestureRender);
    aim_.Hold();
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->PrepareShoot(ShootHeadNum, pointer, Level);
    }
    SoundConfig::Play(GameSound::BowDraw);
    Signals.DrawStarted();
}

void GameManageScript::HandleDrag() {
    if (IsCanShoot) {
        aim_.Follow(Input::mousePosition());
    }
}

void GameManageScript::HandleRelease() {
    if (!IsCanShoot || !IsMouseDown) {
        return;
    }
    LeadingManageScript* hero = LeadingScript();
    // No shot came of the pull: the phase stays Aiming and the player can draw again at once.
    if (!aim_.LetGo(Input::mousePosition())) {
        if (hero != nullptr) {
            hero->StopShoot();
        }
        Signals.DrawCancelled();
        return;
    }
    // ShootBody relies on this being false; ShootHead sets it again when the arrow strikes the
    // head.
    IsShootHead = false;
    // Set before the arrow goes, since the verdict handlers ignore results in any other phase.
    SetPhase(DuelPhase::Flying);
    if (TipUI != nullptr && TipUI->activeSelf()) {
        HideTip();
    }
    if (hero != nullptr) {
        hero->Shoot(ShootHeadNum);
        hero->RemoveLine();
    }
    SoundConfig::Play(GameSound::BowRelease);
    Signals.ShotReleased(ShootHeadNum);
}

// ----- building a duel --------------------------------------------------------------------------

void GameManageScript::InitGame() {
    // A duel left behind half-way (quit from the pause) may still have steps pending: none of them
    // may act on the new one.
    EndDuel(phase_ == DuelPhase::Lost ? DuelEnd::Lost : DuelEnd::Abandoned);
    // Comes after EndDuel, whose digest still needs the old phase and counters, and before
    // CreateGame resets them.
    LeavePlay(Hud::Closed);
    SetPhase(DuelPhase::Closed);
    DestroyKept(BlackScreenRender);
    DestroyKept(SuccessParticleRender);
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->RemoveEffectAllChild();
    }
    CreateGame();
    AdjustNewGame();
    SetScale();
    Invoke("SetScale", 0.01f);
}

void GameManageScript::CreateGame() {
    LocalData& data = LocalData::instance();
    // Read back from the store, where StoreWin has put the level to play, so a new game and the
    // next level share this path.
    Level = data.GetAchieveLevel();
    ShootHeadNum = data.GetShootHeadNum();
    if (Text* score = ScoreText()) {
        score->SetText(std::to_string(data.GetScore()));
    }
    if (TiaoUIScript* bar = TiaoScript()) {
        bar->Init(Level);
    }
    LastBranch = nullptr;
    IsShootHead = false;
    IsBoss = false;
    choreography_.ForgetBanner();
    SetActive(LevelClearedUI, false);
    ShootMonsterNum = 0;
    ShootBossBlood = 0;
    if (GameObject* group = MoveGroup.get()) {
        group->transform().SetPosition({0, 0, 0});
    }
    if (ForestManageScript* forest = ForestScript()) {
        forest->InitForest();
    }
    if (BGManageScript* bg = BGScript()) {
        bg->InitBg();
    }
    if (GameObject* hero = Leading.get()) {
        hero->SetActive(true);
        hero->transform().SetPosition(kLeadingStart);
    }
    // Comes last, because it needs the fresh forest to place a target branch and IsBoss cleared to
    // call for a monster.
    UpdateMap();
}

void GameManageScript::PlaceTargetBranch() {
    ForestManageScript* forest = ForestScript();
    if (forest == nullptr) {
        return;
    }
    if (forest->UpdateForest() || TargetBranch != nullptr) {
        return;
    }
    // The forest takes its direction from where the hero came from; a previous branch level with
    // or straight above the present one gives none. Ask again as if he had come from one pixel
    // below and beside it, which is what the eye sees anyway, so the duel never stalls without an
    // enemy. The real previous branch stays LastBranch (it is removed at the next move).
    const GameObject* last = LastBranch.get();
    const GameObject* leading = LeadingBranch.get();
    if (last == nullptr || leading == nullptr) {
        Debug::LogError("GameManageScript: the forest placed no target branch");
        return;
    }
    const Vector3 l = last->transform().position();
    const Vector3 c = leading->transform().position();
    constexpr float kNudge = 0.01f;
    // From (2, 3) below (2, 5) the forest is asked with (2.01, 3); from (0, 5) beside (2, 5) with
    // (0, 4.99).
    const bool placed =
        forest->UpdateForest({l.x == c.x ? l.x + kNudge : l.x, l.y == c.y ? l.y - kNudge : l.y, 0.0f});
    if (!placed || TargetBranch == nullptr) {
        Debug::LogError("GameManageScript: the forest placed no target branch");
    }
}

bool GameManageScript::UpdateMap() {
    PlaceTargetBranch();
    const GameObject* leading = LeadingBranch.get();
    const GameObject* target = TargetBranch.get();
    // The hero faces the enemy by where they stand, not by where their branches are rooted: two
    // trunks can stand almost together with their branches reaching opposite ways, and comparing
    // the roots then turns both characters away from each other (and the duel can never end).
    const bool flipx =
        leading != nullptr && target != nullptr && StandOf(LeadingBranch).x > StandOf(TargetBranch).x;
    bool moved = false;
    bool arrived = false;
    if (TargetManageScript* enemy = TargetScript()) {
        if (IsBoss) {
            // CreateBoss tells a boss that moved (true) from one newly arrived (false), and only
            // the arrival is heard and signalled.
            moved = enemy->CreateBoss(flipx);
            arrived = !moved;
            if (arrived) {
                SoundConfig::Play(GameSound::BossArrive);
            }
        } else {
            enemy->CreateMonster(flipx);
        }
    }
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->UpdateLeading(flipx);
    }
    // Held back until both characters have been given their direction, so listeners see the
    // finished scene.
    if (arrived) {
        Signals.BossArrived();
    }
    return moved;
}

float GameManageScript::AdjustNewGame() {
    const Vector3 a = StandOf(LeadingBranch);
    const Vector3 b = StandOf(TargetBranch);
    // Puts the middle between the two stand points on the origin. Stands at (1, 2) and (5, 4) have
    // their middle at (3, 3): the world shifts by (-3, -3), the hero goes to (-2, -1), and the
    // enemy's stand ends at (2, 1), a width of 4.
    const Vector3 m = Midpoint(a, b);
    if (GameObject* group = MoveGroup.get()) {
        const Vector3 p = group->transform().position();
        group->transform().SetPosition({p.x - m.x, p.y - m.y, 0.0f});
    }
    if (GameObject* hero = Leading.get()) {
        hero->transform().SetPosition({a.x - m.x, a.y - m.y, 0.0f});
    }
    return CountCameraWidth(std::fabs(a.x - b.x));
}

float GameManageScript::DuelWidth() const {
    return CountCameraWidth(std::fabs(StandOf(LeadingBranch).x - StandOf(TargetBranch).x));
}

float GameManageScript::CountCameraWidth(float width) {
    // Half a unit and the art's overhang on each side of the stand points, the same margin
    // SetScale passes to FrameClose.
    const float wanted = width + 1.0f + 2.0f * kArtOverhang;
    return wanted > CameraController::devWidth ? wanted : CameraController::devWidth;
}

void GameManageScript::SetScale() {
    // The close view behind the main menu, the hero in the middle as far as the enemy stays whole
    // on screen. Places are taken with the view at the origin: after an entry broken off half-way
    // the view itself still stands shifted, and the hero with it.
    const float viewX = transform().position().x;
    const GameObject* hero = Leading.get();
    // With the view at 2 and the hero at 0.5, heroX is -1.5; without a camera the view then goes
    // to 1.5, which brings him to the middle.
    const float heroX = hero != nullptr ? hero->transform().position().x - viewX : 0.0f;
    const float enemyX = TargetBranch != nullptr ? StandOf(TargetBranch).x - viewX : heroX;
    float shift = -heroX;
    if (CameraController* cam = CameraControl()) {
        shift = cam->FrameClose(DuelWidth(), heroX, enemyX, 0.5f + kArtOverhang).shift;
    }
    transform().SetPosition({shift, 0.0f, 0.0f});
}

// ----- entering and leaving the game view -------------------------------------------------------

void GameManageScript::EnterGame() {
    SetActive(BackBtnUI, true);
    SetActive(TiaoUI, true);
    SetActive(ScoreUI, LocalData::instance().GetScore() > 0);
    // Aiming waits for the glide's end, so a press during it is refused by HandlePress.
    SetPhase(DuelPhase::Entering);
    tween.Kill();
    tween1.Kill();
    tween1 = Tween::Move(transform(), {0, 0, 0}, 1.0f);
    const GameObject* camObject = MainCamera.get();
    Camera* cam = camObject != nullptr ? camObject->GetComponent<Camera>() : nullptr;
    if (cam == nullptr) {
        return;
    }
    // The zoom may end after the controller is gone, so the handler holds a Ref and checks it.
    const Ref<GameManageScript> self(this);
    // Towards the duel's own zoom (two wider than the close view), not "two more than now": an entry
    // broken off and started again must not stack its zoom on the last one.
    tween = Tween::OrthoSize(*cam, CameraController::FitFor(DuelWidth()), 1.0f).OnComplete([self] {
        GameManageScript* me = self.get();
        if (me == nullptr) {
            return;
        }
        // Set outright, because the zoom's end opens play and tween1 may not have made its last
        // step yet.
        me->transform().SetPosition({0, 0, 0});
        me->MakeGesture();
        me->SetPhase(DuelPhase::Aiming);
        me->ShowNextTip();
    });
}

void GameManageScript::CloseGameView() {
    // There is no EndDuel here: openLevel_ stays set, so coming back to Aiming goes on with the
    // same duel and raises no second DuelStarted.
    LeavePlay(Hud::Closed);
    // An arrow still in the air is not judged any more: its hit would score, kill and move the
    // world on behind the main view, and the duel resumed there would have no enemy.
    SetPhase(DuelPhase::Closed);
    // Back to the close view of this duel, wherever a broken-off entry left the zoom.
    SetScale();
}

void GameManageScript::OnClickBackBtn() {
    // Not while aiming, nor while the arrow flies (the button shows until the level's first kill).
    if (IsMouseDown || IsShooting) {
        return;
    }
    EventCenter::Broadcast(EventName::GameViewToGameView);
}

void GameManageScript::HideBackBtn() {
    SetActive(BackBtnUI, false);
    SetActive(ScoreUI, true);
    SetActive(PauseBtnUI, true);
}

// ----- shot results -----------------------------------------------------------------------------

void GameManageScript::ShootBody() {
    // One arrow gets one verdict: the first moves the phase on, and a second from the same flight
    // is ignored.
    if (phase_ != DuelPhase::Flying) {
        return;
    }
    SetPhase(DuelPhase::MovingOn);
    ShootHeadNum = 0;
    SoundConfig::Play(IsBoss ? GameSound::BossHit : GameSound::BodyHit);
    if (TargetManageScript* enemy = TargetScript()) {
        enemy->ShootBody();
    }
    ShootFinish();
}

void GameManageScript::ShootHead() {
    if (phase_ != DuelPhase::Flying) {
        return;
    }
    IsShootHead = true;
    SetPhase(DuelPhase::MovingOn);
    ShootHeadNum += 1;
    SoundConfig::Play(GameSound::HeadHit(ShootHeadNum));
    if (IsBoss) {
        SoundConfig::Play(GameSound::BossHit);
    }
    if (TargetManageScript* enemy = TargetScript()) {
        // The run is at least 1 here and can be carried in from the last level: a stored 3 makes
        // this the fourth, and longer runs use the same answer.
        switch (ShootHeadNum) {
            case 1:
                enemy->OnceShootHead();
                break;
            case 2:
                enemy->TwiceShootHead();
                break;
            case 3:
                enemy->ThreeShootHead();
                break;
            default:
                enemy->FourShootHead();
                break;
        }
    }
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->ShootSuccess(ShootHeadNum);
    }
    ShootFinish();
}

void GameManageScript::ShootFinish() {
    ShootMonsterNum += 1;
    // Fills judged_ and, when the boss's blood is spent, enters LevelWon by way of GameSuccess.
    // The phase is read after the listeners have run, so a duel closed by one of them goes no
    // further.
    UpdateUI();
    Signals.ShotJudged(judged_);
    if (phase_ == DuelPhase::MovingOn) {  // not won by this hit
        Invoke("MoveMap", 1.0f);
    } else if (phase_ == DuelPhase::LevelWon) {
        // GameSuccess has already raised Level, so the level won is one below.
        Signals.LevelWon(Level - 1);
        EndDuel(DuelEnd::Won);
    }
}

void GameManageScript::UpdateUI() {
    if (ShootMonsterNum == 1) {
        HideBackBtn();
        DestroyKept(GestureRender);
    }
    // Worked out before IsBoss can change below, so the hit that fells the last monster still
    // counts as a monster's. At level 4 a head shot on a monster gives 4 * 2 = 8, on the boss 3 *
    // 2 = 6.
    const int points = DuelScoring::PointsOf(IsBoss, IsShootHead, Level);
    judged_ = {IsShootHead ? ShotZone::Head : ShotZone::Body, points, false, ShootHeadNum, IsBoss};
    if (IsBoss) {
        ShootBossBlood += points;
    }
    const std::string shown = std::to_string(points);
    if (GameObject* floating = CopyOf(TextUI).get()) {
        if (auto* text = floating->GetComponent<TextUIScript>()) {
            // Where the arrow struck: the zone it was judged by, on the enemy hit.
            const TargetManageScript* enemy = TargetScript();
            const GameObject* struck = enemy != nullptr ? enemy->Target.get() : nullptr;
            const Transform* zone =
                struck != nullptr ? struck->transform().Find(IsShootHead ? "Head" : "Body") : nullptr;
            if (zone != nullptr) {
                text->InitAt(shown, zone->position());
            } else {
                text->Init(shown);
            }
        }
    }
    if (Text* score = ScoreText()) {
        // CreateGame filled the counter from the store, and StoreHit adds the same points there,
        // so both stay level: 12 shown and 8 scored give 20.
        score->SetText(std::to_string(ShownNumber(score) + points));
    }
    TiaoUIScript* bar = TiaoScript();
    // ShootMonsterNum goes on counting hits on the boss. With monsterNum 3, hits 1 and 2 update
    // the bar, hit 3 turns to the boss, and from hit 4 on the blood branch runs.
    if (ShootMonsterNum < LevelValue("monsterNum")) {
        if (bar != nullptr) {
            bar->UpdateMonsterNum(ShootMonsterNum);
        }
    } else if (IsBoss) {
        if (bar != nullptr) {
            bar->UpdateBossBlood(ShootBossBlood);
        }
    } else {
        // Read by the next UpdateMap, which then calls for the boss instead of a monster.
        IsBoss = true;
        if (bar != nullptr) {
            bar->Change();
        }
    }
    // Monster hits leave the blood at 0. With bossBlood 12, a head shot and two body hits (6 + 3 +
    // 3) just reach it; overshooting wins as well.
    if (ShootBossBlood >= LevelValue("bossBlood")) {
        GameSuccess();
    }
    judged_.bestRaised = scoring_.StoreHit(points);
}

void GameManageScript::GameSuccess() {
    if (TargetManageScript* enemy = TargetScript()) {
        enemy->BossDeath();
    }
    SetPhase(DuelPhase::LevelWon);
    SoundConfig::Play(GameSound::LevelWon);
    // Raised after the table was read for the level being won, and stored for CreateGame to pick
    // up.
    Level += 1;
    DuelScoring::StoreWin(Level, ShootHeadNum);
    choreography_.AnnounceCleared(*this, Level - 1);
    Invoke("PlaySuccessAni", kCelebrationDelay);
    // Starts the fade early enough to be done when NextGame rebuilds the world, so the change
    // isn't seen.
    Invoke("FadeInBlackScreen", kNextLevelDelay - kCoverFade);
    Invoke("NextGame", kNextLevelDelay);
}

void GameManageScript::FadeInBlackScreen() {
    choreography_.FadeInCover(*this);
}

void GameManageScript::PlaySuccessAni() {
    choreography_.Celebrate(*this);
}

void GameManageScript::NextGame() {
    CreateGame();
    const float width = AdjustNewGame();
    if (CameraController* cam = CameraControl()) {
        cam->FitSize(width);
    }
    LeavePlay(Hud::LevelStart);
    DestroyKept(SuccessParticleRender);
    choreography_.CoverNow(*this);
    // The phase is still LevelWon here, so input stays shut until RemoveBlackScreen opens Aiming.
    Invoke("RemoveBlackScreen", 0.5f);
}

void GameManageScript::RemoveBlackScreen() {
    choreography_.LiftCover(*this);
    MakeGesture();
    SetPhase(DuelPhase::Aiming);
    ShowNextTip();
}

void GameManageScript::ShootFail() {
    if (phase_ != DuelPhase::Flying) {
        return;
    }
    // No hit yet in this level: the miss costs nothing and the carried run of head shots stays.
    if (ShootMonsterNum < 1) {
        SetPhase(DuelPhase::Aiming);
        // HandlePress removed the hint when the draw began, so it comes back for the next try.
        if (GestureRender == nullptr) {
            MakeGesture();
        }
        ShowNextTip();
        Signals.ShotJudged({ShotZone::Miss, 0, false, ShootHeadNum, IsBoss});
        return;
    }
    if (TargetManageScript* enemy = TargetScript()) {
        LeadingManageScript* hero = LeadingScript();
        enemy->ShootLeading(hero != nullptr ? hero->GetChestBonePos() : Vector3{});
    }
    // The run is closed and its result kept before the phase turns Lost, because Digest reads
    // these two values from then on.
    const DuelScoring::RunEnd run = scoring_.LoseRun();
    LastRunScore = run.score;
    LastRunNewBest = run.newBest;
    SetPhase(DuelPhase::Lost);
    SetActive(PauseBtnUI, false);
    SetActive(TipUI, false);
    Signals.ShotJudged({ShotZone::Miss, 0, true, ShootHeadNum, IsBoss});
    Signals.RunLost(LastRunScore, LastRunNewBest);
}

void GameManageScript::ShootLeading() {
    SoundConfig::Play(GameSound::HeroHit);
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->Death();
    }
    Signals.HeroStruck();
    // If a new duel is built within these 2 s, LeavePlay drops the call and InitGame reports the
    // loss itself.
    Invoke("GameOver", 2.0f);
}

void GameManageScript::GameOver() {
    // Closed before the view changes, so a rebuild set off by the broadcast finds no duel to give
    // up.
    EndDuel(DuelEnd::Lost);
    EventCenter::Broadcast(EventName::GameViewToSettleView);
}

// ----- moving on --------------------------------------------------------------------------------

void GameManageScript::MoveMap() {
    const Ref<GameManageScript> self(this);
    choreography_.MoveOn(*this, [self] {
        GameManageScript* me = self.get();
        // A duel given up during the scroll is not played on behind the main view.
        if (me != nullptr && me->phase_ == DuelPhase::MovingOn) {
            me->SetPhase(DuelPhase::Aiming);
            me->ShowNextTip();
        }
    });
}

// ----- tips -------------------------------------------------------------------------------------

void GameManageScript::ShowNextTip() {
    // Checked before TakeNext, which marks the tip seen in the store even if nothing could show
    // it.
    GameObject* tip = TipUI.get();
    if (tip == nullptr) {
        return;
    }
    const DuelTips::Tip next = tips_.TakeNext();
    if (next.text == nullptr) {
        return;
    }
    if (Text* text = duel::TextIn(TipUI)) {
        text->SetText(next.text);
    }
    tip->SetActive(true);
    // A timer left from the last tip would cut this one short: one started at 0 s would hide a tip
    // shown at 3 s after only 1 s.
    CancelInvoke("HideTip");
    if (!next.untilShot) {
        Invoke("HideTip", DuelTips::kTipSeconds);
    }
}

void GameManageScript::HideTip() {
    SetActive(TipUI, false);
}

}  // namespace canopy
