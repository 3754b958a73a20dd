/*
 * Gives callers compile-time names for event keys, so that each key's text is spelled in one
 * place; the class holds constants and no state.
 */
#pragma once
// String keys for the dispatcher, declared for callers; nothing in the framework sends them.
namespace canopy {

class GameEvent {
public:
    // The dispatcher finds keys by exact text, so case matters: this value has a capital P in
    // Percent while its constant's name does not.
    static constexpr const char* ShowClickpercent = "GE_ShowClickPercent";
    static constexpr const char* FlushClickpercent = "GE_FlushClickpercent";
    static constexpr const char* FlushLevelNum = "GE_FlushLevelNum";
    static constexpr const char* FlushBulletNum = "GE_FlushBulletNum";
    static constexpr const char* ShowBulletAni = "GE_ShowBulletAni";
    static constexpr const char* PopPointNum = "GE_PopPointNum";
    static constexpr const char* FlushEnergy = "GE_FlushEnergy";
    static constexpr const char* flushEnergyShooting = "GE_flushEnergyShooting";
    static constexpr const char* clickUseEnergy = "GE_clickUseEnergy";
    static constexpr const char* checkRetryButton = "GE_checkRetryButton";
    static constexpr const char* OnClickDown = "GE_OnClickDown";
    static constexpr const char* OnGameMoveEnd = "GE_OnGameMoveEnd";
};

}  // namespace canopy
