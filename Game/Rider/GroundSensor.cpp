/*
 * Turns the mark cleared by OnTriggerStay into touching: a step with no stay message leaves the
 * mark true, so touching becomes false.
 */
#include "Game/Rider/GroundSensor.h"

#include "Game/GameClasses.h"

void GroundSensor::Evaluate()
{
    // Read before the mark is re-armed; in the other order touching would be false after each
    // step.
    touching = !notTouchedSinceEvaluation;
    notTouchedSinceEvaluation = true;
}

VORNA_CLASS_BEGIN(GroundSensor, "", "GroundSensor", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(touching).Public();
    VORNA_FIELD(lastLayer).Public();
    VORNA_FIELD(notTouchedSinceEvaluation);
    Self::RegisterMethods(c);
VORNA_CLASS_END
