#include "Runtime/Animation/AnimationClassRegistrations.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/ScriptBindings/AnimationBindings.h"
#include "Runtime/Scripting/InternalCallRegistration.h"

void InvokeAnimationClassRegistrations()
{
    Motion::StaticRegisterClassID();
    AnimationClip::StaticRegisterClassID();
    Animation::StaticRegisterClassID();
    RegisterAnimationModule();
}

// Linked with the class registrations, which every program that has the module calls.
static const InternalCallRegistrar s_AnimationBindingsRegistrar(&RegisterAnimationModuleBindings);
