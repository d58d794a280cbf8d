/*
 * Answers whether a hit still has a live object and raycaster, prints the hit as labelled lines
 * for debugging, and registers the struct's fields with the managed runtime. The printing path
 * goes from ToString through DebugText, which asks HasTarget first.
 */
#include "ScriptingAPI/UI/Events/RaycastResult.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UIDebugText.h"

namespace VornaEngine::UI
{
bool RaycastResult::HasTarget() const
{
    // A non-null reference is not enough: OperatorBool also turns down an engine object that has
    // been destroyed while a stored hit still refers to it.
    return VornaEngine::Object::OperatorBool(m_Raycaster.Get()) && VornaEngine::Object::OperatorBool(m_GameObject.Get());
}

core::string RaycastResult::DebugText() const
{
    // This check must come first, since the lines below dereference the raycaster for its camera
    // and priorities.
    if (!HasTarget())
        return core::string();
    // The camera on the raycaster's own object, as the hit's context.
    Managed::Ref<Camera> camera = m_Raycaster->GetGameObject()->GetComponent<Camera>();
    core::string text = "Name: " + DescribeObject(m_GameObject.Get()) + "\n";
    text += "module: " + DescribeObject(m_Raycaster.Get()) + "\n";
    text += "module camera: " + DescribeObject(camera.Get()) + "\n";
    // The hit order is a float, so it prints with %g: the fourth hit appended, with order 3, reads
    // "index: 3".
    text += FormatString("distance: %g\nindex: %g\ndepth: %d\n", m_Distance, m_HitOrder, m_Depth);
    text += "worldNormal: " + DescribeVector(m_HitNormal) + "\n";
    text += "worldPosition: " + DescribeVector(m_HitPoint) + "\n";
    text += "screenPosition: " + DescribeVector(m_ScreenPoint) + "\n";
    text += FormatString("module.sortOrderPriority: %d\nmodule.renderOrderPriority: %d\nsortingLayer: %d\nsortingOrder: %d",
                         m_Raycaster->SortOrderPriority(), m_Raycaster->RenderOrderPriority(), m_SortingLayerId, m_SortingRank);
    return text;
}

Managed::Ref<System::String> RaycastResult::ToString() const
{
    return System::String::New(DebugText());
}
}

using VornaEngine::UI::RaycastResult;

// HasTarget is exposed as a property getter and DebugText is not registered, so managed code gets
// the text through ToString.
VORNA_VALUE_TYPE_BEGIN(RaycastResult, "VornaEngine.UI", "RaycastResult", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_GameObject);
    VORNA_FIELD(m_Raycaster);
    VORNA_FIELD(m_Distance);
    VORNA_FIELD(m_HitOrder);
    VORNA_FIELD(m_Depth);
    VORNA_FIELD(m_SortingLayerId);
    VORNA_FIELD(m_SortingRank);
    VORNA_FIELD(m_HitPoint);
    VORNA_FIELD(m_HitNormal);
    VORNA_FIELD(m_ScreenPoint);
    VORNA_NAMED_METHOD("get_HasTarget", HasTarget);
    VORNA_METHOD(ToString);
VORNA_CLASS_END
