/*
 * Calls eight modules' class registration functions one after another, core first and scripting
 * last. It takes nothing, returns nothing and holds no state of its own, so its whole effect lies
 * in what those eight calls register.
 */
#include "Tools/ContentBuilder/ContentBuilderClassRegistrations.h"

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Player/PlayerClassRegistrations.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

void InvokeContentBuilderClassRegistrations()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeInputClassRegistrations();
    InvokePlayerClassRegistrations();
    InvokeSceneManagerClassRegistrations();
    InvokeResourcesClassRegistrations();
    InvokeScriptingClassRegistrations();
}
