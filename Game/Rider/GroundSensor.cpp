#include "Game/Rider/GroundSensor.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"

void GroundSensor::Start()
{
    StartCoroutineFromEnumerator(Managed::AsObject(EvaluateAfterEachStep().Get()));
}

void GroundSensor::OnTriggerStay(VornaEngine::Collider* other)
{
    const int32_t layer = other->GetGameObject()->GetLayer();
    if (layer == 0)
        return;
    lastLayer = layer;
    notTouchedSinceEvaluation = false;
}

void GroundSensor::Evaluate()
{
    touching = !notTouchedSinceEvaluation;
    notTouchedSinceEvaluation = true;
}

Managed::Enumerator GroundSensor::EvaluateAfterEachStep()
{
    for (;;)
    {
        co_yield VornaEngine::WaitForFixedUpdate();
        Evaluate();
    }
}

VORNA_CLASS_BEGIN(GroundSensor, "", "GroundSensor", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(touching).Public();
    VORNA_FIELD(lastLayer).Public();
    VORNA_FIELD(notTouchedSinceEvaluation);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerStay);
    VORNA_METHOD(Evaluate);
    VORNA_METHOD(EvaluateAfterEachStep);
VORNA_CLASS_END
