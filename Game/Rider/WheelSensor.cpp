/*
 * Turns the layer recorded during a physics step into the wheel's contact flags, then marks the
 * sensor untouched so that the next evaluation needs a fresh contact.
 */
#include "Game/Rider/WheelSensor.h"

#include "Game/GameClasses.h"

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
    // Without this, a wheel that left the ground would keep its last contact.
    notTouchedSinceEvaluation = true;
}

VORNA_CLASS_BEGIN(WheelSensor, "", "WheelSensor", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(touching).Public();
    VORNA_FIELD(onLayer9).Public();
    VORNA_FIELD(onLayer18).Public();
    VORNA_FIELD(lastLayer).Public();
    VORNA_FIELD(notTouchedSinceEvaluation);
    Self::RegisterMethods(c);
VORNA_CLASS_END
