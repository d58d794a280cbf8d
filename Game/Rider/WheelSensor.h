// WheelSensor: the trigger on one wheel. Trigger-stay messages of a physics step record what the
// wheel touched; the evaluation after the step turns that into touching / layer-9 / layer-18.
// Layer 9 objects never count as ground: a wheel on them is "not touching" but onLayer9.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}

class WheelSensor : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WheelSensor, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kBailLayer = 9;
    static constexpr int32_t kGrindLayer = 18;

    void Construct() { notTouchedSinceEvaluation = true; }
    // Starts the evaluation loop.
    void Start();
    void OnTriggerStay(VornaEngine::Collider* other);
    // Applies what the last step's trigger messages recorded and re-arms the mark.
    void Evaluate();
    // Evaluates after every physics step, once the step's trigger messages are in.
    Managed::Enumerator EvaluateAfterEachStep();

    bool touching = false;
    bool onLayer9 = false;
    bool onLayer18 = false;
    int32_t lastLayer = 0;
    bool notTouchedSinceEvaluation = true;
};
