#include "Runtime/Animation/AnimationClassRegistrations.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motion.h"

void InvokeAnimationClassRegistrations()
{
    Motion::StaticRegisterClassID();
    AnimationClip::StaticRegisterClassID();
    Animation::StaticRegisterClassID();
    RuntimeAnimatorController::StaticRegisterClassID();
    Avatar::StaticRegisterClassID();
    RegisterAnimationModule();
}
