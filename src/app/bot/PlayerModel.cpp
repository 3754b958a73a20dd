/*
 * Turns a player model into concrete shot plans by drawing from one seeded stream. The models come
 * from a numeric skill or from a fixed table of names, and each call of Next consumes draws, so
 * the order of calls decides which shot gets which error.
 */
#include "app/bot/PlayerModel.h"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kErrorDegreesAtZero = 10.0f;
// The shortest pull a finger makes when it means to shoot, and the quickest look at a target.
constexpr float kShortestPull = 0.5f;
constexpr float kQuickestReaction = 0.15f;
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

PlayerModel PlayerModel::FromSkill(float skill) {
    const float s = std::clamp(skill, 0.0f, 1.0f);
    PlayerModel m;
    // Skill 0.9 gives a spread of 1 degree and a head chance of 0.65; the other fields keep their
    // defaults.
    m.aimSpreadDegrees = (1.0f - s) * kErrorDegreesAtZero;
    m.headChance = 0.2f + 0.5f * s;
    return m;
}

std::optional<PlayerModel> PlayerModel::Named(std::string_view name) {
    if (name == "novice") {
        // The values are matched to the fields by position, so reordering PlayerModel's members
        // would change these players silently.
        return PlayerModel{3.2f, 0.2f, 1.8f, 0.9f, 0.3f, 0.1f};
    }
    if (name == "casual") {
        return PlayerModel{2.4f, 0.12f, 2.0f, 0.6f, 0.2f, 0.3f};
    }
    if (name == "good") {
        return PlayerModel{1.7f, 0.08f, 2.3f, 0.45f, 0.12f, 0.5f};
    }
    return std::nullopt;
}

ShotPlan PlayerHand::Next() {
    ShotPlan plan;
    plan.head = std::uniform_real_distribution<float>(0, 1)(random_) < model_.headChance;
    // A normal distribution needs a positive deviation, so a zero spread takes no draw. Adding or
    // reordering draws changes every later shot of a seed.
    if (model_.aimSpreadDegrees > 0) {
        plan.aimError = std::normal_distribution<float>(0, model_.aimSpreadDegrees * kDegToRad)(random_);
    }
    plan.intendedPull = model_.pull;
    plan.pull = model_.pull;
    if (model_.pullSpread > 0) {
        plan.pull += std::normal_distribution<float>(0, model_.pullSpread)(random_);
    }
    plan.pull = std::max(plan.pull, kShortestPull);
    float reaction = model_.reactionSeconds;
    if (model_.reactionSpread > 0) {
        reaction += std::normal_distribution<float>(0, model_.reactionSpread)(random_);
    }
    // The floor of 0.15 s makes 9 frames; 0.42 s makes 25.
    plan.reactionFrames = static_cast<int>(std::lround(std::max(reaction, kQuickestReaction) / kFrame));
    return plan;
}

}  // namespace canopy
