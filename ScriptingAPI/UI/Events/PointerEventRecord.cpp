/*
 * Holds what one pointer carries from event to event: where it is, what it hits, and what it
 * pressed, entered or drags. The input module writes most fields directly, but the press target
 * goes through SetPressTarget, which also keeps the one before it for counting repeated clicks.
 * The cameras are not stored; they are asked from the raycaster of the current or the press hit.
 * The rest is debug text and the registration with the managed runtime.
 */
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UIDebugText.h"

namespace VornaEngine::UI
{
namespace
{
// A default result has no raycaster, so a pointer over nothing has no camera and the result is
// null.
Managed::Ref<Camera> CameraOf(const RaycastResult& hit)
{
    if (!VornaEngine::Object::OperatorBool(hit.m_Raycaster.Get()))
        return nullptr;
    return hit.m_Raycaster->ViewCamera();
}
}

void PointerEventRecord::Construct(EventSystem* system)
{
    SelectionEventData::Construct(system);
    m_HoverChain = Managed::New<ObjectList>();
    // A placeholder until the module assigns the real key right after Make.
    m_PointerKey = -1;
    m_ApplyDragDistance = true;
    m_PointerButton = kPointerLeft;
}

// Creation takes two steps because Construct needs the event system; callers get a record whose
// hover list already exists.
Managed::Ref<PointerEventRecord> PointerEventRecord::Make(EventSystem* system)
{
    Managed::Ref<PointerEventRecord> record = Managed::New<PointerEventRecord>();
    record->Construct(system);
    return record;
}

void PointerEventRecord::SetPressTarget(GameObject* target)
{
    // Clearing an already empty press target stops here, so a second clear does not wipe the
    // previous target. A drag that clears it before the release relies on this.
    if (VornaEngine::Object::OperatorEquals(m_PressTarget.Get(), target))
        return;
    // The old value must be saved before it is overwritten. Press A, release, press A: the release
    // leaves A as previous, which the second press compares with before calling this; that call
    // then makes the previous target null until the next release.
    m_PreviousPressTarget = m_PressTarget;
    m_PressTarget = target;
}

Managed::Ref<Camera> PointerEventRecord::EnterCamera() const
{
    return CameraOf(m_CurrentHit);
}

Managed::Ref<Camera> PointerEventRecord::PressCamera() const
{
    return CameraOf(m_PressHit);
}

// One labelled line per value, with bold tags for a rich text view. The two hits come last as
// blocks of their own, and no line break follows the final one.
core::string PointerEventRecord::DebugText() const
{
    core::string text = "<b>Position</b>: " + DescribeVector(m_ScreenPosition) + "\n";
    text += "<b>delta</b>: " + DescribeVector(m_MoveDelta) + "\n";
    text += FormatString("<b>eligibleForClick</b>: %s\n", m_ClickEligible ? "True" : "False");
    text += "<b>pointerEnter</b>: " + DescribeObject(m_EnterTarget.Get()) + "\n";
    text += "<b>pointerPress</b>: " + DescribeObject(m_PressTarget.Get()) + "\n";
    text += "<b>lastPointerPress</b>: " + DescribeObject(m_PreviousPressTarget.Get()) + "\n";
    text += "<b>pointerDrag</b>: " + DescribeObject(m_DragTarget.Get()) + "\n";
    text += FormatString("<b>Use Drag Threshold</b>: %s\n", m_ApplyDragDistance ? "True" : "False");
    text += "<b>Current Raycast:</b>\n" + m_CurrentHit.DebugText() + "\n";
    text += "<b>Press Raycast:</b>\n" + m_PressHit.DebugText();
    return text;
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(PointerButton, "VornaEngine.UI", "PointerButton", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PointerEventRecord, "VornaEngine.UI", "PointerEventRecord", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_PressTarget);
    VORNA_FIELD(m_HoverChain);
    VORNA_FIELD(m_EnterTarget);
    VORNA_FIELD(m_PreviousPressTarget);
    VORNA_FIELD(m_RawPressTarget);
    VORNA_FIELD(m_DragTarget);
    VORNA_FIELD(m_CurrentHit);
    VORNA_FIELD(m_PressHit);
    VORNA_FIELD(m_ClickEligible);
    VORNA_FIELD(m_PointerKey);
    VORNA_FIELD(m_ScreenPosition);
    VORNA_FIELD(m_MoveDelta);
    VORNA_FIELD(m_PressScreenPosition);
    VORNA_FIELD(m_WorldHitPoint);
    VORNA_FIELD(m_WorldHitNormal);
    VORNA_FIELD(m_LastClickTime);
    VORNA_FIELD(m_ClickSeries);
    VORNA_FIELD(m_ScrollAmount);
    VORNA_FIELD(m_ApplyDragDistance);
    VORNA_FIELD(m_IsDragging);
    VORNA_FIELD(m_PointerButton);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("set_PressTarget", SetPressTarget);
    VORNA_NAMED_METHOD("get_PressTarget", GetPressTarget);
    VORNA_NAMED_METHOD("get_IsMoving", IsMoving);
    VORNA_NAMED_METHOD("get_EnterCamera", EnterCamera);
    VORNA_NAMED_METHOD("get_PressCamera", PressCamera);
    VORNA_METHOD(ToString);
    // Registered apart from the macro's properties, because this one has a setter but no getter
    // and the macro needs both.
    VORNA_NAMED_METHOD("set_RawPressTarget", SetRawPressTarget);
// One entry registers the getter and setter that the header generates for the same name, so a
// property added here must also be listed there.
#define VORNA_UI_PROPERTY(Name)                      \
    VORNA_NAMED_METHOD("get_" #Name, Get##Name);     \
    VORNA_NAMED_METHOD("set_" #Name, Set##Name);
    VORNA_UI_PROPERTY(EnterTarget)
    VORNA_UI_PROPERTY(PreviousPressTarget)
    VORNA_UI_PROPERTY(DragTarget)
    VORNA_UI_PROPERTY(CurrentHit)
    VORNA_UI_PROPERTY(PressHit)
    VORNA_UI_PROPERTY(ClickEligible)
    VORNA_UI_PROPERTY(PointerKey)
    VORNA_UI_PROPERTY(ScreenPosition)
    VORNA_UI_PROPERTY(MoveDelta)
    VORNA_UI_PROPERTY(PressScreenPosition)
    VORNA_UI_PROPERTY(LastClickTime)
    VORNA_UI_PROPERTY(ClickSeries)
    VORNA_UI_PROPERTY(ScrollAmount)
    VORNA_UI_PROPERTY(ApplyDragDistance)
    VORNA_UI_PROPERTY(IsDragging)
    VORNA_UI_PROPERTY(PointerButton)
#undef VORNA_UI_PROPERTY
VORNA_CLASS_END
