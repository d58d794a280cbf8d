#include "Game/Rider/WheelSensor.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"

void WheelSensor::Start()
{
    StartCoroutineFromEnumerator(Managed::AsObject(EvaluateAfterEachStep().Get()));
}

void WheelSensor::OnTriggerStay(VornaEngine::Collider* other)
{
    const int32_t layer = other->GetGameObject()->GetLayer();
    if (layer == 0)
        return;
    lastLayer = layer;
    notTouchedSinceEvaluation = false;
}

void WheelSensor::Evaluate()
{
    if (notTouchedSinceEvaluation)
    {
        touching = false;
        onLayer9 = false;
        onLayer18 = false;
    }
    else if (lastLayer != kBailLayer)
    {
        touching = true;
        onLayer18 = lastLayer == kGrindLayer;
    }
    else
    {
        touching = false;
        onLayer9 = true;
        onLayer18 = false;
    }
    notTouchedSinceEvaluation = true;
}

Managed::Enumerator WheelSensor::EvaluateAfterEachStep()
{
    for (;;)
    {
        co_yield VornaEngine::WaitForFixedUpdate();
        Evaluate();
    }
}

VORNA_CLASS_BEGIN(WheelSensor, "", "WheelSensor", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(touching).Public();
    VORNA_FIELD(onLayer9).Public();
    VORNA_FIELD(onLayer18).Public();
    VORNA_FIELD(lastLayer).Public();
    VORNA_FIELD(notTouchedSinceEvaluation);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerStay);
    VORNA_METHOD(Evaluate);
    VORNA_METHOD(EvaluateAfterEachStep);
VORNA_CLASS_END
