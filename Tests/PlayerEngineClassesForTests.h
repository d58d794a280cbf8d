// The class registrations of a test program that starts the engine the way the player does,
// without drawing: the core, transform, misc, input, player and scene manager classes. A program
// that needs more registers it after these.
#pragma once

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Player/PlayerClassRegistrations.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

inline void RegisterPlayerEngineClassesForTests()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeInputClassRegistrations();
    InvokePlayerClassRegistrations();
    InvokeSceneManagerClassRegistrations();
}
