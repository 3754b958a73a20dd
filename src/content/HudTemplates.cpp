#include "content/HudTemplates.h"

#include <string>

#include "content/ActorTemplates.h"
#include "content/ArtSprite.h"
#include "game/duel/HintUIScript.h"
#include "game/duel/SuccessAniScript.h"
#include "game/duel/TextUIScript.h"
#include "game/duel/TiaoUIScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace canopy {

namespace {

constexpr Color kGold = Color::FromBytes(255, 214, 74);
constexpr Color kCream = Color::FromBytes(255, 246, 222);
constexpr Color kOutline = Color::FromBytes(46, 30, 6);

void BuildTextUI(GameObject& root) {
    // The points end where the script places them, so any number of digits grows to the left,
    // away from the heart at the boss bar's left end. Gold reads over the dark plates but hardly
    // over the pale leaves: a dark copy is drawn 3 units off each diagonal under the gold face, an
    // outline that reads over anything (the object's own text is the lowest copy).
    UIBuilder::AddRect(root, {240, 80}).SetPivot({1, 0.5f});
    UIBuilder::AddLabel(root, "+0", 56, kOutline, TextAnchor::MiddleRight);
    Scene& scene = Resources::TemplateScene();
    const Vector2 offsets[] = {{3, 3}, {-3, 3}, {3, -3}, {-3, -3}};
    for (const Vector2 at : offsets) {
        GameObject& copy = scene.CreateGameObject("Outline", &root.transform());
        UIBuilder::AddRect(copy, {240, 80}).SetAnchoredPosition(at);
        UIBuilder::AddLabel(copy, "+0", 56, kOutline, TextAnchor::MiddleRight);
    }
    GameObject& face = scene.CreateGameObject("Face", &root.transform());
    UIBuilder::AddRect(face, {240, 80});
    UIBuilder::AddLabel(face, "+0", 56, kGold, TextAnchor::MiddleRight);
    root.AddComponent<TextUIScript>();
}

void BuildHintUI(GameObject& root) {
    Scene& scene = Resources::TemplateScene();
    UIBuilder::AddRect(root, {160, 160});
    root.AddComponent<HintUIScript>();
    GameObject& star = scene.CreateGameObject("Star", &root.transform());
    UIBuilder::AddRect(star, {160, 160});
    auto& image = star.AddComponent<Image>();
    image.SetSprite(ArtSprite::Get("Image/duel/badge"));
    image.raycastTarget = false;
    // The burst pops out over the star and under the number; its "complete" times the badge.
    if (GameObject* burst =
            ActorTemplates::AddPiece(root, ActorTemplates::kHintPiece, "UI", ActorTemplates::Play::Manual)) {
        UIBuilder::AddRect(*burst, {1, 1});
    }
    GameObject& text = scene.CreateGameObject("Text", &root.transform());
    UIBuilder::AddRect(text, {160, 80});
    UIBuilder::AddLabel(text, "x2", 52, Color::FromBytes(178, 34, 20));
}

// One colour of the level-won confetti: `first` pieces at once, `second` more 0.35 s later.
void Confetti(GameObject& o, Color color, int first, int second) {
    auto& particles = o.AddComponent<ParticleSystem>();
    particles.duration = 2.0f;
    particles.bursts = {{0.0f, first}, {0.35f, second}};
    particles.startLifetime = {1.2f, 2.0f};
    particles.startSpeed = {4.0f, 9.0f};
    particles.startSize = {0.12f, 0.26f};
    particles.startRotation = {0.0f, 360.0f};
    particles.startColor = color;
    particles.gravityModifier = 0.6f;
    particles.shapeAngle = 70.0f;
    particles.sizeOverLifetimeEnd = 0.4f;
    auto& renderer = o.AddComponent<ParticleSystemRenderer>();
    renderer.SetSortingLayerName("Effect");
}

void BuildSuccessParticle(GameObject& root) {
    root.AddComponent<SuccessAniScript>();
    GameObject& burst = Resources::TemplateScene().CreateGameObject("bao", &root.transform());
    burst.transform().SetLocalPosition({0, 1.5f, 0});
    // Mostly gold, with pieces in colours that stand apart from the forest's greens and browns
    // and from the gold lettering of the banner.
    Confetti(burst, kGold, 54, 36);
    struct Piece {
        const char* name;
        Color color;
    };
    for (const Piece& piece :
         {Piece{"coral", Color::FromBytes(242, 92, 84)}, Piece{"sky", Color::FromBytes(92, 178, 250)},
          Piece{"pink", Color::FromBytes(250, 150, 200)}}) {
        GameObject& o = Resources::TemplateScene().CreateGameObject(piece.name, &burst.transform());
        Confetti(o, piece.color, 12, 8);
    }
    burst.SetActive(false);
}

}  // namespace

void HudTemplates::Register() {
    Resources::RegisterTemplate(std::string(kTextUI), BuildTextUI);
    Resources::RegisterTemplate(std::string(kHintUI), BuildHintUI);
    Resources::RegisterTemplate(std::string(kSuccessParticle), BuildSuccessParticle);
}

TiaoUIScript& HudTemplates::BuildLevelBar(Transform& canvas, float top) {
    GameObject& bar = GameObject::Create("TiaoUI", &canvas);
    auto& rect = UIBuilder::AddRect(bar, {320, 44});
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetAnchoredPosition({0, -top});
    auto& script = bar.AddComponent<TiaoUIScript>();

    auto& frame = bar.AddComponent<Image>();
    frame.SetSprite(ArtSprite::Get("Image/duel/bar_frame"));
    frame.raycastTarget = false;

    // A dark plate behind the level (or boss) label and its number, so they read over any leaves.
    GameObject& plate = GameObject::Create("LabelPlate", &bar.transform());
    UIBuilder::AddRect(plate, {250, 46}, {-36, 44});
    auto& plateImage = plate.AddComponent<Image>();
    plateImage.SetColor(Color::FromBytes(14, 26, 18, 170));
    plateImage.raycastTarget = false;

    // The fill: one unit wide with its pivot on the left, so its x scale is its length (298 full).
    GameObject& blank = GameObject::Create("Blank", &bar.transform());
    auto& fillRect = UIBuilder::AddRect(blank, {1, 22}, {-149, 0});
    fillRect.SetPivot({0, 0.5f});
    blank.AddComponent<Image>().raycastTarget = false;
    script.Blank = blank;

    GameObject& heart = GameObject::Create("Heart", &bar.transform());
    UIBuilder::AddRect(heart, {48, 44}, {-186, 0});
    auto& heartImage = heart.AddComponent<Image>();
    heartImage.SetSprite(ArtSprite::Get("Image/duel/heart"));
    heartImage.raycastTarget = false;
    script.Heart = heart;

    GameObject& level = GameObject::Create("Level", &bar.transform());
    UIBuilder::AddRect(level, {120, 40}, {-100, 44});
    UIBuilder::AddLabel(level, "LEVEL", 30, kCream, TextAnchor::MiddleRight);
    script.Level = level;

    GameObject& boss = GameObject::Create("Boss", &bar.transform());
    UIBuilder::AddRect(boss, {120, 40}, {-100, 44});
    UIBuilder::AddLabel(boss, "BOSS", 32, Color::FromBytes(255, 120, 96), TextAnchor::MiddleRight);
    script.Boss = boss;

    GameObject& number = GameObject::Create("Text", &bar.transform());
    UIBuilder::AddRect(number, {120, 40}, {34, 44});
    script.text = UIBuilder::AddLabel(number, "1", 34, kGold, TextAnchor::MiddleLeft);

    // What the bar counts, in words, on a plate of its own under the bar.
    GameObject& count = GameObject::Create("Count", &bar.transform());
    UIBuilder::AddRect(count, {300, 32}, {0, -38});
    auto& countPlate = count.AddComponent<Image>();
    countPlate.SetColor(Color::FromBytes(14, 26, 18, 200));
    countPlate.raycastTarget = false;
    GameObject& countText = GameObject::Create("Text", &count.transform());
    UIBuilder::AddRect(countText, {290, 30});
    script.Count = UIBuilder::AddLabel(countText, "", 22, kCream);
    return script;
}

}  // namespace canopy
