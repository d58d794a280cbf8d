/*
 * Connects rect transforms to the script side by installing a hook table and the property binding,
 * and takes both away again. The hook calls a static script method with the transform's wrapper.
 */
#include "Runtime/UI/UIModuleWiring.h"

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/RectTransformPropertyBinding.h"

namespace uimodulewiring
{
// The managed static RectTransform.SendReapplyDrivenProperties with the transform, while the
// script manager exists.
void SendReapplyDrivenProperties(UI::RectTransform& transform)
{
    // Without a script manager or a resolved method there is nothing to call, so the request is
    // dropped silently.
    if (GetManagerFromContext(kGameScriptManagerSlot) == nullptr)
        return;
    ScriptingMethodPtr method = GetCommonScriptingClasses().rectTransformSendReapplyDrivenProperties;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(GetOrCreateScriptingWrapper(&transform));
    invocation.SetObjectInstanceID(transform.GetInstanceID());
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// Static storage matters: the setter is given this table's address, so it must outlive the
// installation.
const RectTransformScriptingHooks s_Hooks = {&SendReapplyDrivenProperties};
}

void InstallUIModuleWiring()
{
    SetRectTransformScriptingHooks(&uimodulewiring::s_Hooks);
    RectTransformPropertyBinding::Register();
}

void UninstallUIModuleWiring()
{
    // Undoes the installation in reverse order.
    RectTransformPropertyBinding::Unregister();
    SetRectTransformScriptingHooks(nullptr);
}
