#pragma once
// Runs every tween of the engine, once per frame in the tween step (FramePhase::Tweens),
// with the frame's scaled delta time. Tween handles name tweens by id. Tweens advance in the order
// they were made; ids are never reused, not even by a later engine.
//
// Storage: the running tweens sit in parallel arrays indexed alike, in the order they were made
// (ended ones are squeezed out stably at the end of a step, which keeps both that order and the ids
// sorted for lookup). The per-frame walk reads only the small plain records in `running_` and the
// targets' handles beside them: a transform tween (the common kind: moves and scales) keeps its start
// and end values inline and is applied without a virtual call; any other property goes through a
// TweenAction kept beside it. Runs of running transform tweens of one kind and ease go through a
// loop made for that kind and ease. Targets are reached through their handles at every step, so a
// destroyed target is never touched.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAction.h"

namespace canopy {

class Transform;

// The transform values a tween can drive directly. World kinds read and write the world position,
// local kinds the local position or scale; the single-axis kinds touch only their axis.
enum class TransformProperty : std::uint8_t {
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalScale,
    LocalScaleX,
};

class TweenManager final : public EngineSystem {
public:
    TweenManager() : EngineSystem({FramePhase::Tweens}) {}
    void UpdateTweens(float deltaTime);
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        UpdateTweens(deltaTime);
    }

    // Takes the action and returns its id.
    std::uint64_t Add(std::unique_ptr<TweenAction> action, float duration);
    // A tween of one of `target`'s transform values towards `to` (single-axis kinds read their
    // axis of it); returns its id.
    std::uint64_t Add(Transform& target, TransformProperty property, Vector3 to, float duration);
    void SetEase(std::uint64_t id, Ease ease);
    void SetCompletion(std::uint64_t id, std::function<void()> completion);
    void Kill(std::uint64_t id);
    // Stops every tween without completing any.
    void KillAll();
    [[nodiscard]] bool IsActive(std::uint64_t id) const;
    // Tweens made and not yet ended.
    [[nodiscard]] std::size_t activeCount() const;

private:
    enum class State : std::uint8_t {
        Waiting,        // a transform tween that has not run yet
        Running,        // a transform tween past its first step
        CustomWaiting,  // driven by actions_[i], whose Start has not run yet
        Custom,         // driven by actions_[i]
        Ended,          // completed, killed or without target; removed at the end of the step
    };
    // What the walk reads each frame: 40 bytes.
    struct Running {
        float elapsed = 0;
        float duration = 0;
        float inverseDuration = 0;
        Vector3 from;
        Vector3 to;
        TransformProperty property = TransformProperty::Position;
        Ease ease = Ease::OutQuad;
        State state = State::Waiting;
        // Which tight loop runs it: a running transform tween's property and ease (RunSteps), or
        // kGeneralStep for every other state. Kept in step with the three fields above by SetState.
        std::uint8_t step = kGeneralStep;
    };
    static constexpr std::uint8_t kEaseCount = 3;
    static constexpr std::uint8_t kGeneralStep = 8 * kEaseCount;
    static void SetState(Running& r, State state);

    [[nodiscard]] std::size_t IndexOf(std::uint64_t id) const;  // npos when absent or ended
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::uint64_t Push(Running r, ObjectId target, std::unique_ptr<TweenAction> action);
    // The first step of a transform tween, and any step of a custom one; false when the target is
    // gone. Sets `finished` at the end.
    bool StartTransform(std::size_t index, float deltaTime, bool& finished);
    bool StepCustom(std::size_t index, float deltaTime, bool& finished);
    // One step of the tween at `index`, whatever its state.
    void StepOne(std::size_t index, float deltaTime);
    // Steps the running transform tweens of one property and ease from `index` on, as long as
    // they follow one another and none ends or loses its target; returns the first one left.
    template <TransformProperty P, Ease E>
    std::size_t RunSteps(std::size_t index, std::size_t count, float deltaTime);
    // The transform tween's target through its handle; nullptr once it is gone.
    [[nodiscard]] Transform* Lookup(std::size_t index) const;
    void Complete(std::size_t index);
    void End(std::size_t index);
    void RemoveEnded();

    // Parallel arrays, one entry per tween, same index.
    std::vector<std::uint64_t> ids_;  // ascending
    std::vector<ObjectId> targets_;   // transform tweens' targets; none for the others
    std::vector<Running> running_;
    std::vector<std::unique_ptr<TweenAction>> actions_;  // null for transform tweens
    std::vector<std::function<void()>> completions_;
    std::size_t ended_ = 0;  // ended but not yet removed
};

}  // namespace canopy
