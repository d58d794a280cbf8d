/*
 * Registers the class IDs of the animation object types one after another and finishes with the
 * animation module itself. Motion goes ahead of AnimationClip, which derives from it; keep a base
 * class before its subclasses when adding a type.
 */
#include "Runtime/Animation/AnimationClassRegistrations.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motion.h"

void InvokeAnimationClassRegistrations()
{
    Motion::StaticRegisterClassID();
    AnimationClip::StaticRegisterClassID();
    Animation::StaticRegisterClassID();
    Animator::StaticRegisterClassID();
    RuntimeAnimatorController::StaticRegisterClassID();
    AnimatorController::StaticRegisterClassID();
    Avatar::StaticRegisterClassID();
    RegisterAnimationModule();
}
