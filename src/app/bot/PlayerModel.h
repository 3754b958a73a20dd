#pragma once
// How a player made of code errs. Each shot is planned with the aim a perfect player would take,
// then thrown off as a person's hand throws it off: the elevation by a normal draw of
// aimSpreadDegrees, the length of the pull by a normal draw of pullSpread around the pull the player
// means to draw, and the press waits a reaction time after shooting is allowed. A pull past the
// bow's cap shoots at full strength, so only a player who means to draw short of it (or falls short
// of it) loses speed.
//
// The named players are calibrated from a phone held upright: a full pull (2 world units) is about
// 2 cm of finger travel, and the aim is the direction of that drag, so a release s mm off its
// intended point turns the shot by about atan(s / 20 mm). The preview shows the start of the arc
// only, so the figures below hold the finger and the guess at the rest of the flight together:
//   novice  about 1.1 mm off: 3.2 degrees; unsure where the pull stops adding strength, it means
//           to draw 1.8 and misses that by 0.2 (short shots on long layouts);
//   casual  about 0.85 mm off: 2.4 degrees; draws to the cap, 2.0, give or take 0.12;
//   good    about 0.6 mm off: 1.7 degrees; draws past the cap, 2.3, give or take 0.08 (always full).
// Reaction times are those of a first look at a new target (0.9 s, 0.6 s, 0.45 s), and the head is
// tried more often by better players. Numeric skills 0..1 keep the bot's older scale: the spread is
// (1 - skill) x 10 degrees with a full pull.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace canopy {

struct PlayerModel {
    float aimSpreadDegrees = 1.0f;
    float pullSpread = 0.0f;  // world units
    float pull = 2.3f;        // world units; the hero's cap is 2
    float reactionSeconds = 0.42f;
    float reactionSpread = 0.1f;
    float headChance = 0.65f;

    // The bot's numeric scale, skill clamped to 0..1.
    [[nodiscard]] static PlayerModel FromSkill(float skill);
    // "novice", "casual" or "good"; nothing for any other name.
    [[nodiscard]] static std::optional<PlayerModel> Named(std::string_view name);
    // The names Named knows, for messages: "novice, casual, good".
    static constexpr std::string_view kNames = "novice, casual, good";
};

// One shot as the player will make it.
struct ShotPlan {
    bool head = false;       // goes for the head rather than the body
    float aimError = 0;      // radians added to the right elevation
    float pull = 0;          // the pull the finger will draw, world units
    float intendedPull = 0;  // the pull the aim was worked out for
    int reactionFrames = 0;  // frames (1/60 s) from being allowed to shoot to the press
};

// Draws the plans of a model's shots from its own seeded source: the same seed, the same shots.
class PlayerHand {
public:
    PlayerHand(const PlayerModel& model, std::uint32_t seed) : model_(model), random_(seed) {}
    [[nodiscard]] ShotPlan Next();
    [[nodiscard]] const PlayerModel& model() const { return model_; }

private:
    PlayerModel model_;
    std::mt19937 random_;
};

}  // namespace canopy
