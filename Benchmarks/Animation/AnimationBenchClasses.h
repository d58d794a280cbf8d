// The classes every animation benchmark program registers before its own: the core, transforms,
// the time manager's module and animation.
#pragma once

#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

inline void InvokeAnimationBenchClassRegistrations()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeAnimationClassRegistrations();
}
