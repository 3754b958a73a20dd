#include "game/duel/GameManageScript.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundConfig.h"
#include "config/DataManager.h"
#include "config/DataOneLine.h"
#include "game/duel/CameraController.h"
#include "game/duel/GameSound.h"
#include "game/duel/LeadingManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/world/BGManageScript.h"
#include "game/world/ForestManageScript.h"
#include "game/world/OneTreeSide.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace canopy {

namespace {

Vector3 StandOf(const Ref<GameObject>& branch) {
    const GameObject* b = branch.get();
    const auto* side = b != nullptr ? b->GetComponent<OneTreeSide>() : nullptr;
    return side != nullptr ? side->GetStandPos() : Vector3{};
}

Vector3 Midpoint(Vector3 a, Vector3 b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 0.0f};
}

// Plays `animation` on the skeleton shown by `object` or one of its children.
void PlayOn(const Ref<GameObject>& object, const char* animation, int playTimes) {
    const GameObject* o = object.get();
    auto* display = o != nullptr ? o->GetComponentInChildren<ArmatureComponent>(true) : nullptr;
    if (Armature* armature = display != nullptr ? display->armature() : nullptr) {
        armature->animation().Play(animation, playTimes);
    }
}

// A fresh copy of `prototype` beside it (a scene template stays in its container; a resource
// template's copy goes to the scene root); none when there is no template.
Ref<GameObject> CopyOf(const Ref<GameObject>& prototype) {
    const GameObject* p = prototype.get();
    if (p == nullptr) {
        return nullptr;
    }
    return &Object::Instantiate(*p, p->transform().parent());
}

// The text shown by `object` or one of its children; none when absent.
Text* TextIn(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr ? o->GetComponentInChildren<Text>(true) : nullptr;
}

// The image of a cover (on it or below it); none when absent.
Image* ImageIn(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr ? o->GetComponentInChildren<Image>(true) : nullptr;
}

// The number a counter shows; 0 when it shows none.
int ShownNumber(const Text* text) {
    if (text == nullptr) {
        return 0;
    }
    return std::atoi(text->text().c_str());
}

}  // namespace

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
    const GameObject* o = Leading.get();
    return o != nullptr ? o->GetComponent<LeadingManageScript>() : nullptr;
}
TargetManageScript* GameManageScript::TargetScript() const {
    const GameObject* o = Target.get();
    return o != nullptr ? o->GetComponent<TargetManageScript>() : nullptr;
}
ForestManageScript* GameManageScript::ForestScript() const {
    const GameObject* o = Forest.get();
    return o != nullptr ? o->GetComponent<ForestManageScript>() : nullptr;
}
BGManageScript* GameManageScript::BGScript() const {
    const GameObject* o = BG.get();
    return o != nullptr ? o->GetComponent<BGManageScript>() : nullptr;
}
TiaoUIScript* GameManageScript::TiaoScript() const {
    const GameObject* o = TiaoUI.get();
    return o != nullptr ? o->GetComponent<TiaoUIScript>() : nullptr;
}
CameraController* GameManageScript::CameraControl() const {
    const GameObject* o = MainCamera.get();
    return o != nullptr ? o->GetComponent<CameraController>() : nullptr;
}
Text* GameManageScript::ScoreText() const {
    const GameObject* o = ScoreUI.get();
    return o != nullptr ? o->GetComponentInChildren<Text>(true) : nullptr;
}

int GameManageScript::LevelValue(const char* key) const {
    const DataManager& tables = LevelTable != nullptr ? *LevelTable : DataManager::instance();
    const DataOneLine* row = tables.GetLevelData(Level);
    return row != nullptr ? row->GetInt(key) : 0;
}

void GameManageScript::SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

void GameManageScript::DestroyKept(Ref<GameObject>& kept) {
    if (GameObject* o = kept.get()) {
        Object::Destroy(o);
    }
    kept.Reset();
}

void GameManageScript::MakeGesture() {
    GestureRender = CopyOf(GestureAni);
}

// ----- phases -----------------------------------------------------------------------------------

void GameManageScript::SetPhase(DuelPhase next) {
    const DuelPhase previous = phase_;
    phase_ = next;
    IsStartGame = next == DuelPhase::Aiming || next == DuelPhase::Flying || next == DuelPhase::MovingOn;
    IsCanShoot = next == DuelPhase::Aiming;
    IsShooting = next == DuelPhase::Flying;
    IsDuelLost = next == DuelPhase::Lost;
    if (previous != next) {
        Signals.PhaseChanged(previous, next);
    }
    if (next == DuelPhase::Aiming && openLevel_ == 0) {
        openLevel_ = Level;
        Signals.DuelStarted(Digest());
    }
}

DuelDigest GameManageScript::Digest() const {
    const bool lost = phase_ == DuelPhase::Lost;
    DuelDigest d;
    d.level = openLevel_ != 0 ? openLevel_ : Level;
    d.score = lost ? LastRunScore : LocalData::instance().GetScore();
    d.kills = ShootMonsterNum;
    d.bossDamage = ShootBossBlood;
    d.headRun = ShootHeadNum;
    d.boss = IsBoss;
    d.newBest = lost ? LastRunNewBest : runRaisedBest_;
    return d;
}

void GameManageScript::EndDuel(DuelEnd end) {
    if (openLevel_ == 0) {
        return;
    }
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
    CancelInvoke();
    tween.Kill();
    tween1.Kill();
    CancelDraw();
    DestroyKept(GestureRender);
    clearedLevel_ = 0;
    const bool levelStart = hud == Hud::LevelStart;
    SetActive(ScoreUI, false);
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
    if ((w != screenWidth_ || h != screenHeight_) && screenWidth_ != 0) {
        OnScreenResized();
    }
    screenWidth_ = w;
    screenHeight_ = h;
    ShowLevelClearedOnceClear();
    if (Input::focusLost()) {
        CancelDraw();
    }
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
    if (!IsMouseDown) {
        return;
    }
    IsMouseDown = false;
    IsMouseDrag = false;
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
    if (CameraController* cam = CameraControl()) {
        if (phase_ == DuelPhase::Closed) {
            cam->MagnifySize(DuelWidth());
        } else {
            cam->FitSize(DuelWidth());
        }
    }
}

bool GameManageScript::IsInPlay() const {
    return phase_ != DuelPhase::Closed && phase_ != DuelPhase::Lost;
}

void GameManageScript::HandlePress() {
    if (!IsCanShoot || IsMouseDown) {
        return;
    }
    const Vector3 pointer = Input::mousePosition();
    MouseDownPos = pointer;
    const GameObject* camObject = MainCamera.get();
    const Camera* cam = camObject != nullptr ? camObject->GetComponent<Camera>() : Camera::main();
    if (cam == nullptr) {
        return;
    }
    const Vector3 world = cam->ScreenToWorldPoint({pointer.x, pointer.y, cam->farClipPlane()});
    if (!(world.y < kTopBand)) {
        return;
    }
    DestroyKept(GestureRender);
    IsMouseDrag = false;
    IsMouseDown = true;
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->PrepareShoot(ShootHeadNum, pointer, Level);
    }
    SoundConfig::Play(GameSound::BowDraw);
    Signals.DrawStarted();
}

void GameManageScript::HandleDrag() {
    if (!IsCanShoot || !IsMouseDown || IsMouseDrag) {
        return;
    }
    const Vector3 p = Input::mousePosition();
    const float dx = p.x - MouseDownPos.x;
    const float dy = p.y - MouseDownPos.y;
    if (std::sqrt(dx * dx + dy * dy) > kDragPixels) {
        IsMouseDrag = true;
    }
}

void GameManageScript::HandleRelease() {
    if (!IsCanShoot || !IsMouseDown) {
        return;
    }
    LeadingManageScript* hero = LeadingScript();
    // What counts is where the finger is let go: a pull slid back to the press point is a cancel,
    // whatever the drag did on the way (the preview has faded out by then, so it looks cancelled).
    const Vector3 p = Input::mousePosition();
    const float dx = p.x - MouseDownPos.x;
    const float dy = p.y - MouseDownPos.y;
    if (!IsMouseDrag || !(std::sqrt(dx * dx + dy * dy) > kDragPixels)) {
        if (hero != nullptr) {
            hero->StopShoot();
        }
        IsMouseDown = false;
        IsMouseDrag = false;
        Signals.DrawCancelled();
        return;
    }
    IsShootHead = false;
    IsMouseDown = false;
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
    LeavePlay(Hud::Closed);
    SetPhase(DuelPhase::Closed);
    DestroyKept(BlackScreenRender);
    DestroyKept(SuccessParticleRender);
    if (LeadingManageScript* hero = LeadingScript()) {
        hero->RemoveEffectAllChild();
    }
    CreateGame();
    const float width = AdjustNewGame();
    if (CameraController* cam = CameraControl()) {
        cam->MagnifySize(width);
    }
    Invoke("SetScale", 0.01f);
}

void GameManageScript::CreateGame() {
    LocalData& data = LocalData::instance();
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
    clearedLevel_ = 0;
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
    if (arrived) {
        Signals.BossArrived();
    }
    return moved;
}

float GameManageScript::AdjustNewGame() {
    const Vector3 a = StandOf(LeadingBranch);
    const Vector3 b = StandOf(TargetBranch);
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
    const float wanted = width + 1.0f;
    return wanted > CameraController::devWidth ? wanted : CameraController::devWidth;
}

void GameManageScript::SetScale() {
    // The hero's place with the view at the origin: after an entry broken off half-way the view
    // itself still stands shifted, and the hero with it.
    const GameObject* hero = Leading.get();
    const float x =
        hero != nullptr ? std::fabs(hero->transform().position().x - transform().position().x) : 0.0f;
    transform().SetPosition({x, 0.0f, 0.0f});
}

// ----- entering and leaving the game view -------------------------------------------------------

void GameManageScript::EnterGame() {
    SetActive(BackBtnUI, true);
    SetActive(TiaoUI, true);
    SetPhase(DuelPhase::Entering);
    tween.Kill();
    tween1.Kill();
    tween1 = Tween::Move(transform(), {0, 0, 0}, 1.0f);
    const GameObject* camObject = MainCamera.get();
    Camera* cam = camObject != nullptr ? camObject->GetComponent<Camera>() : nullptr;
    if (cam == nullptr) {
        return;
    }
    const Ref<GameManageScript> self(this);
    // Towards the duel's own zoom (two wider than the close view), not "two more than now": an entry
    // broken off and started again must not stack its zoom on the last one.
    tween = Tween::OrthoSize(*cam, CameraController::FitFor(DuelWidth()), 1.0f).OnComplete([self] {
        GameManageScript* me = self.get();
        if (me == nullptr) {
            return;
        }
        me->transform().SetPosition({0, 0, 0});
        me->MakeGesture();
        me->SetPhase(DuelPhase::Aiming);
        me->ShowNextTip();
    });
}

void GameManageScript::CloseGameView() {
    LeavePlay(Hud::Closed);
    // An arrow still in the air is not judged any more: its hit would score, kill and move the
    // world on behind the main view, and the duel resumed there would have no enemy.
    SetPhase(DuelPhase::Closed);
    // Back to the close view of this duel, wherever a broken-off entry left the zoom.
    if (CameraController* cam = CameraControl()) {
        cam->MagnifySize(DuelWidth());
    }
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
    UpdateUI();
    Signals.ShotJudged(judged_);
    if (phase_ == DuelPhase::MovingOn) {  // not won by this hit
        Invoke("MoveMap", 1.0f);
    } else if (phase_ == DuelPhase::LevelWon) {
        Signals.LevelWon(Level - 1);
        EndDuel(DuelEnd::Won);
    }
}

void GameManageScript::UpdateUI() {
    if (ShootMonsterNum == 1) {
        HideBackBtn();
        DestroyKept(GestureRender);
    }
    int points = IsBoss ? 3 : Level;
    if (IsShootHead) {
        points *= 2;
    }
    judged_ = {IsShootHead ? ShotZone::Head : ShotZone::Body, points, false, ShootHeadNum, IsBoss};
    if (IsBoss) {
        ShootBossBlood += points;
    }
    const std::string shown = std::to_string(points);
    if (GameObject* floating = CopyOf(TextUI).get()) {
        if (auto* text = floating->GetComponent<TextUIScript>()) {
            text->Init(shown);
        }
    }
    if (Text* score = ScoreText()) {
        score->SetText(std::to_string(ShownNumber(score) + points));
    }
    TiaoUIScript* bar = TiaoScript();
    if (ShootMonsterNum < LevelValue("monsterNum")) {
        if (bar != nullptr) {
            bar->UpdateMonsterNum(ShootMonsterNum);
        }
    } else if (IsBoss) {
        if (bar != nullptr) {
            bar->UpdateBossBlood(ShootBossBlood);
        }
    } else {
        IsBoss = true;
        if (bar != nullptr) {
            bar->Change();
        }
    }
    if (ShootBossBlood >= LevelValue("bossBlood")) {
        GameSuccess();
    }
    LocalData& data = LocalData::instance();
    data.AddScore(points);
    const int best = data.GetMaxScore();
    data.SetMaxScore(data.GetScore());
    runRaisedBest_ = runRaisedBest_ || data.GetMaxScore() > best;
}

void GameManageScript::GameSuccess() {
    if (TargetManageScript* enemy = TargetScript()) {
        enemy->BossDeath();
    }
    SetPhase(DuelPhase::LevelWon);
    SoundConfig::Play(GameSound::LevelWon);
    Level += 1;
    LocalData& data = LocalData::instance();
    data.SetAchieveLevel(Level);
    data.SetShootHeadNum(ShootHeadNum);
    // A winning head shot's badge lands over the banner's place from four times its size and its
    // burst reaches down to the banner's top edge: the banner waits until the badge has gone.
    clearedLevel_ = Level - 1;
    ShowLevelClearedOnceClear();
    Invoke("PlaySuccessAni", kCelebrationDelay);
    Invoke("FadeInBlackScreen", kNextLevelDelay - kCoverFade);
    Invoke("NextGame", kNextLevelDelay);
}

bool GameManageScript::BadgeShowing() const {
    const LeadingManageScript* hero = LeadingScript();
    return hero != nullptr && hero->HintUIRender != nullptr;
}

void GameManageScript::ShowLevelClearedOnceClear() {
    if (clearedLevel_ == 0 || BadgeShowing()) {
        return;
    }
    ShowLevelCleared(clearedLevel_);
    clearedLevel_ = 0;
}

void GameManageScript::ShowLevelCleared(int level) {
    GameObject* banner = LevelClearedUI.get();
    if (banner == nullptr) {
        return;
    }
    banner->SetActive(true);
    if (Text* text = TextIn(LevelClearedUI)) {
        text->SetText("LEVEL " + std::to_string(level) + " CLEARED");
    }
    banner->transform().SetLocalScale({0.4f, 0.4f, 1});
    Tween::Scale(banner->transform(), {1, 1, 1}, 0.35f).SetEase(Ease::OutQuad);
}

void GameManageScript::FadeInBlackScreen() {
    if (BlackScreenRender != nullptr) {
        return;
    }
    BlackScreenRender = CopyOf(BlackScreen);
    if (Image* cover = ImageIn(BlackScreenRender)) {
        const Color opaque = cover->color();
        cover->SetColor({opaque.r, opaque.g, opaque.b, 0});
        Tween::ColorTo(*cover, opaque, kCoverFade);
    }
}

void GameManageScript::PlaySuccessAni() {
    SuccessParticleRender = CopyOf(SuccessParticle);
}

void GameManageScript::NextGame() {
    CreateGame();
    const float width = AdjustNewGame();
    if (CameraController* cam = CameraControl()) {
        cam->FitSize(width);
    }
    LeavePlay(Hud::LevelStart);
    DestroyKept(SuccessParticleRender);
    // Normally already there, faded in over the last moments of the wait.
    if (BlackScreenRender == nullptr) {
        BlackScreenRender = CopyOf(BlackScreen);
    }
    if (Image* cover = ImageIn(BlackScreenRender)) {
        const Color c = cover->color();
        cover->SetColor({c.r, c.g, c.b, 1});
    }
    Invoke("RemoveBlackScreen", 0.5f);
}

void GameManageScript::RemoveBlackScreen() {
    // The cover is no longer the duel's to keep: it fades out on its own and goes.
    if (Image* cover = ImageIn(BlackScreenRender)) {
        const Color c = cover->color();
        cover->raycastTarget = false;  // the duel takes presses again at once
        const Ref<GameObject> fading = BlackScreenRender;
        Tween::ColorTo(*cover, {c.r, c.g, c.b, 0}, kCoverFade).OnComplete([fading] {
            if (GameObject* o = fading.get()) {
                Object::Destroy(o);
            }
        });
        BlackScreenRender.Reset();
    } else {
        DestroyKept(BlackScreenRender);
    }
    MakeGesture();
    SetPhase(DuelPhase::Aiming);
    ShowNextTip();
}

void GameManageScript::ShootFail() {
    if (phase_ != DuelPhase::Flying) {
        return;
    }
    if (ShootMonsterNum < 1) {
        SetPhase(DuelPhase::Aiming);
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
    LocalData& data = LocalData::instance();
    LastRunScore = data.GetScore();
    LastRunNewBest = runRaisedBest_ && LastRunScore > 0 && LastRunScore >= data.GetMaxScore();
    runRaisedBest_ = false;
    data.SetShootHeadNum(0);
    data.SetScore(0);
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
    Invoke("GameOver", 2.0f);
}

void GameManageScript::GameOver() {
    EndDuel(DuelEnd::Lost);
    EventCenter::Broadcast(EventName::GameViewToSettleView);
}

// ----- moving on --------------------------------------------------------------------------------

void GameManageScript::MoveMap() {
    if (GameObject* last = LastBranch.get()) {
        Object::Destroy(last);
    }
    LastBranch = LeadingBranch;
    LeadingBranch = TargetBranch;
    const bool moved = UpdateMap();

    const Vector3 a = StandOf(LeadingBranch);
    const Vector3 b = StandOf(TargetBranch);
    const Vector3 m = Midpoint(a, b);
    const float width = CountCameraWidth(std::fabs(a.x - b.x));
    if (CameraController* cam = CameraControl()) {
        cam->FitSize(width);
    }
    if (BGManageScript* bg = BGScript()) {
        bg->AdjustPos(-m.x, -m.y);
    }
    if (ForestManageScript* forest = ForestScript()) {
        forest->AdjustPos(-m.x, -m.y);
    }

    const Ref<GameManageScript> self(this);
    if (GameObject* group = MoveGroup.get()) {
        const Vector3 p = group->transform().position();
        Tween::Move(group->transform(), {p.x - m.x, p.y - m.y, 0.0f}, 0.5f).OnComplete([self] {
            GameManageScript* me = self.get();
            if (me == nullptr) {
                return;
            }
            // A duel given up during the scroll is not played on behind the main view.
            if (me->phase_ == DuelPhase::MovingOn) {
                me->SetPhase(DuelPhase::Aiming);
                me->ShowNextTip();
            }
            if (GameObject* hero = me->Leading.get()) {
                hero->transform().SetPosition(StandOf(LeadingBranch));
            }
            const TargetManageScript* enemy = me->TargetScript();
            if (GameObject* standing = enemy != nullptr ? enemy->Target.get() : nullptr) {
                standing->transform().SetPosition(StandOf(TargetBranch));
            }
        });
    }

    PlayOn(Leading, "tiao", 0);
    if (GameObject* hero = Leading.get()) {
        const Ref<GameObject> heroRef = Leading;
        Tween::Move(hero->transform(), {a.x - m.x, a.y - m.y, 0.0f}, 0.4f).OnComplete([heroRef] {
            PlayOn(heroRef, "daiji", -1);
        });
    }
    if (moved) {
        const TargetManageScript* enemy = TargetScript();
        if (GameObject* standing = enemy != nullptr ? enemy->Target.get() : nullptr) {
            const Ref<GameObject> enemyRef = standing;
            Tween::Move(standing->transform(), {b.x - m.x, b.y - m.y, 0.0f}, 0.4f).OnComplete([enemyRef] {
                PlayOn(enemyRef, "daiji", -1);
            });
        }
    }
}

}  // namespace canopy

namespace canopy {

// ----- tips -------------------------------------------------------------------------------------

void GameManageScript::ShowNextTip() {
    GameObject* tip = TipUI.get();
    if (tip == nullptr) {
        return;
    }
    LocalData& data = LocalData::instance();
    const int seen = data.GetTipsSeen();
    int next = 0;
    while (next < kTipCount && (seen & (1 << next)) != 0) {
        ++next;
    }
    if (next == kTipCount) {
        return;
    }
    data.SetTipsSeen(seen | (1 << next));
    if (Text* text = TextIn(TipUI)) {
        text->SetText(kTips[next]);
    }
    tip->SetActive(true);
    CancelInvoke("HideTip");
    // The first tip is about the shot itself: it stays until the player shoots.
    if (next > 0) {
        Invoke("HideTip", kTipSeconds);
    }
}

void GameManageScript::HideTip() {
    SetActive(TipUI, false);
}

}  // namespace canopy
