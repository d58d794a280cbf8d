#include "Runtime/Animation/AnimationClassRegistrations.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motion.h"

void InvokeAnimationClassRegistrations()
{
    Motion::StaticRegisterClassID();
    AnimationClip::StaticRegisterClassID();
}
