// LayerTriggerSensor: what the rider's trigger sensors (body, wheels) share. The trigger-stay
// messages of a physics step mark what stayed in the trigger on a non-zero layer (the last such
// layer kept); after every step, once the step's messages are in, Derived's Evaluate turns the
// mark into its own state and re-arms it. Derived holds lastLayer and notTouchedSinceEvaluation;
// managed code sees it directly below GameBehaviour.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"

template<class Derived>
class LayerTriggerSensor : public VornaEngine::GameBehaviour
{
public:
    void Construct() { AsDerived().notTouchedSinceEvaluation = true; }
    // Starts the evaluation loop.
    void Start() { StartCoroutineFromEnumerator(Managed::AsObject(EvaluateAfterEachStep().Get())); }
    void OnTriggerStay(VornaEngine::Collider* other)
    {
        const int32_t layer = other->GetGameObject()->GetLayer();
        if (layer == 0)
            return;
        AsDerived().lastLayer = layer;
        AsDerived().notTouchedSinceEvaluation = false;
    }
    Managed::Enumerator EvaluateAfterEachStep()
    {
        for (;;)
        {
            co_yield VornaEngine::WaitForFixedUpdate();
            AsDerived().Evaluate();
        }
    }

    // The sensor's methods in their managed order, after its fields.
    static void RegisterMethods(Managed::ClassBuilder<Derived>& c)
    {
        using Self = Derived;
        VORNA_CONSTRUCTOR(Construct);
        VORNA_METHOD(Start);
        VORNA_METHOD(OnTriggerStay);
        VORNA_METHOD(Evaluate);
        VORNA_METHOD(EvaluateAfterEachStep);
    }

private:
    Derived& AsDerived() { return static_cast<Derived&>(*this); }
};
