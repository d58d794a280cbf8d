/*
 * Keeps the shared list of raycasters in step with their enabled state and gives raycasters a
 * common debug text. Enabling a component adds it to the registry and disabling it takes it out,
 * so a reader of RaycasterRegistry::All finds the enabled ones.
 */
#include "ScriptingAPI/UI/Events/RaycasterBase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UIDebugText.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void RaycasterBase::OnEnable()
{
    UIComponentBase::OnEnable();
    RaycasterRegistry::Add(this);
}

// Mirrors OnEnable in reverse: the raycaster leaves the list before the base class disables it, as
// it joined only after the base had enabled it.
void RaycasterBase::OnDisable()
{
    RaycasterRegistry::Remove(this);
    UIComponentBase::OnDisable();
}

core::string RaycasterBase::DebugText()
{
    core::string text = "Name: " + DescribeObject(GetGameObject().Get()) + "\n";
    text += "eventCamera: " + DescribeObject(ViewCamera().Get()) + "\n";
    // The priorities are virtual calls, so a derived raycaster's own values show; one that
    // overrides neither prints -2147483648 for both.
    text += FormatString("sortOrderPriority: %d\nrenderOrderPriority: %d", SortOrderPriority(), RenderOrderPriority());
    return text;
}

// The list is created on the first call and shared by every later one. Callers get the live list,
// so enabling or disabling a raycaster while iterating it changes what is being iterated.
RaycasterRegistry::List* RaycasterRegistry::All()
{
    static List& s_Raycasters = KeptForTheRun(Managed::New<List>());
    return &s_Raycasters;
}

// A second Add of a listed raycaster does nothing and keeps its place; removing and adding it
// again moves it to the end.
void RaycasterRegistry::Add(RaycasterBase* raycaster)
{
    List& raycasters = *All();
    if (!raycasters.Contains(Managed::Ref<RaycasterBase>(raycaster)))
        raycasters.Add(Managed::Ref<RaycasterBase>(raycaster));
}

void RaycasterRegistry::Remove(RaycasterBase* raycaster)
{
    All()->Remove(Managed::Ref<RaycasterBase>(raycaster));
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(RaycasterBase, "VornaEngine.UI", "RaycasterBase", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    c.AbstractMethod<void(PointerEventRecord*, RaycastResultList*)>("Cast");
    c.AbstractMethod<Managed::Ref<VornaEngine::Camera>()>("get_ViewCamera");
    VORNA_NAMED_METHOD("get_LegacyPriority", LegacyPriority).Virtual().Attribute<System::ObsoleteAttribute>(Texts::kLegacyPriorityObsolete);
    VORNA_NAMED_METHOD("get_sortOrderPriority", SortOrderPriority).Virtual();
    VORNA_NAMED_METHOD("get_renderOrderPriority", RenderOrderPriority).Virtual();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(ToString);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RaycasterRegistry, "VornaEngine.UI", "RaycasterRegistry", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Add);
    VORNA_METHOD(Remove);
    VORNA_METHOD(All);
VORNA_CLASS_END
