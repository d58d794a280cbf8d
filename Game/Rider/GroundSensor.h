// GroundSensor: a body trigger of the rider. Touching while a collider on a non-zero layer stayed
// in it during the last physics step.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}

class GroundSensor : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GroundSensor, VornaEngine::GameBehaviour)
public:
    void Construct() { notTouchedSinceEvaluation = true; }
    void Start();
    void OnTriggerStay(VornaEngine::Collider* other);
    void Evaluate();
    Managed::Enumerator EvaluateAfterEachStep();

    bool touching = false;
    int32_t lastLayer = 0;
    bool notTouchedSinceEvaluation = true;
};
