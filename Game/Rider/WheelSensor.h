// WheelSensor: the trigger on one wheel. Trigger-stay messages of a physics step record what the
// wheel touched; the evaluation after the step turns that into touching / layer-9 / layer-18.
// Layer 9 objects never count as ground: a wheel on them is "not touching" but onLayer9.
#pragma once

#include <cstdint>

#include "Game/Rider/LayerTriggerSensor.h"

class WheelSensor : public LayerTriggerSensor<WheelSensor>
{
    VORNA_CLASS(WheelSensor, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kBailLayer = 9;
    static constexpr int32_t kGrindLayer = 18;

    // Applies what the last step's trigger messages recorded and re-arms the mark.
    void Evaluate();

    bool touching = false;
    bool onLayer9 = false;
    bool onLayer18 = false;
    int32_t lastLayer = 0;
    bool notTouchedSinceEvaluation = true;
};
