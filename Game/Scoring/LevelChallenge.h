// One designer-set challenge of a level (four per level record): its type code and the
// parameters the challenge manager's checks read.
#pragma once

#include <cstdint>

#include "Game/Scoring/ComboRecord.h"

namespace System
{
class Array;
}

class LevelChallenge : public System::Object
{
    VORNA_CLASS(LevelChallenge, System::Object)
public:
    // The type codes the checks tell apart.
    enum Type : int32_t
    {
        kFinishLevel = 1,
        kCombo = 2,
        kValue = 3,
        kTrickCount = 4,
        kTime = 5,
        kTrickRestriction = 6,
        kRiderState = 7,
        kArmedCombo = 8,
        kConditionCombo = 9,
        kCountedEvent = 10,
        kZoneCombo = 11,
        kRepeatedCombo = 12,
    };

    // An empty list of required combos and of restricted tricks.
    void Construct();

    int32_t type;
    Managed::Ref<ComboRecord::List> requiredCombos;
    float threshold;
    int32_t trickId;
    int32_t trickCount;
    float timeThreshold;
    int32_t minimumValue;
    bool allowCategory1;
    bool allowCategory2;
    bool allowCategory3;
    bool onlyListedTricks;
    // int32 trick type ids.
    Managed::Ref<System::Array> tricks;
    int32_t riderValue;
    int32_t repetitions;
};
