// GroundSensor: a body trigger of the rider. Touching while a collider on a non-zero layer stayed
// in it during the last physics step.
#pragma once

#include <cstdint>

#include "Game/Rider/LayerTriggerSensor.h"

class GroundSensor : public LayerTriggerSensor<GroundSensor>
{
    VORNA_CLASS(GroundSensor, VornaEngine::GameBehaviour)
public:
    void Evaluate();

    bool touching = false;
    int32_t lastLayer = 0;
    bool notTouchedSinceEvaluation = true;
};
