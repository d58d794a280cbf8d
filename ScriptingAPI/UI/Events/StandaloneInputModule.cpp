/*
 * Turns the mouse, touches and the navigation axes and buttons into UI events. PreFrameUpdate
 * samples the mouse position, WantsActivation uses those samples and the buttons to ask for
 * control, and OnModuleActivated sets the first selection. While active, RunFrame serves the
 * selected object first, then navigation, then touches, and the mouse only in a frame without
 * touches. The repeat count, last action time and last move persist between frames to pace a held
 * direction.
 */
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerDevices.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
namespace
{
Vector2 MousePosition()
{
    const Vector3 position = Input::GetMousePosition();
    return Vector2{position.x, position.y};
}

// -1 for a negative value, 1 for a positive one, 0 for 0.
float SignOrZero(float value)
{
    return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f);
}
}

void StandaloneInputModule::Construct()
{
    PointerInputModuleBase::Construct();
    m_HorizontalAxisName = System::String::New(Texts::kHorizontalAxis);
    m_VerticalAxisName = System::String::New(Texts::kVerticalAxis);
    m_SubmitButtonName = System::String::New(Texts::kSubmitButton);
    m_CancelButtonName = System::String::New(Texts::kCancelButton);
    m_ActionsPerSecond = 10.0f;
    m_RepeatDelaySeconds = 0.5f;
    m_ForceActivation = false;
}

// The old position is saved before the new one is read; the difference between the two is the
// movement WantsActivation tests.
void StandaloneInputModule::PreFrameUpdate()
{
    m_PrevMousePosition = m_CurMousePosition;
    m_CurMousePosition = MousePosition();
}

bool StandaloneInputModule::IsUsableHere()
{
    return m_ForceActivation || PointerDevices::IsMousePresent() || PointerDevices::IsTouchSupported();
}

// Any one sign of use is enough once the base class agrees: a submit or cancel press, a deflected
// axis, mouse movement, a left click or a touch.
bool StandaloneInputModule::WantsActivation()
{
    if (!PointerInputModuleBase::WantsActivation())
        return false;
    // Only whether the mouse moved matters, so the squared length does: a move of (3, 4) gives 25,
    // and no root is needed.
    const Vector2 moved = m_CurMousePosition - m_PrevMousePosition;
    return m_ForceActivation || Input::GetButtonDown(m_SubmitButtonName.Get()) || Input::GetButtonDown(m_CancelButtonName.Get()) ||
           !Mathf::NearlyEqual(Input::GetAxisRaw(m_HorizontalAxisName.Get()), 0.0f) ||
           !Mathf::NearlyEqual(Input::GetAxisRaw(m_VerticalAxisName.Get()), 0.0f) || moved.x * moved.x + moved.y * moved.y > 0.0f ||
           Input::GetMouseButtonDown(0) || Input::GetTouchCount() > 0;
}

void StandaloneInputModule::OnModuleActivated()
{
    // Both samples start equal, so movement from before the activation is not counted as new.
    m_CurMousePosition = m_PrevMousePosition = MousePosition();
    GameObject* selection = m_OwnerSystem->GetSelectedObject();
    // A destroyed selection is treated like a missing one, and the system's start selection takes
    // its place.
    if (!VornaEngine::Object::OperatorBool(selection))
        selection = m_OwnerSystem->GetStartSelection();
    m_OwnerSystem->SelectObject(selection, MakeSharedEventData());
}

void StandaloneInputModule::RunFrame()
{
    // The selected object gets the first say: if it consumes the update, as a text field might,
    // neither move nor submit and cancel is sent this frame. Pointer input is handled regardless.
    bool consumed = SendSelectionUpdate();
    if (m_OwnerSystem->GetNavigationEventsEnabled())
    {
        if (!consumed)
            consumed = SendNavigationMove();
        if (!consumed)
            SendSubmitAndCancel();
    }
    // HandleTouches must run even where a mouse is present, since its result decides whether the
    // mouse is read.
    if (!HandleTouches() && PointerDevices::IsMousePresent())
        HandleMouse(0);
}

// Returns whether the receiver consumed the event, which RunFrame uses to hold back navigation.
// Without a live selection nothing is sent and the answer is false.
bool StandaloneInputModule::SendSelectionUpdate()
{
    GameObject* selected = m_OwnerSystem->GetSelectedObject();
    if (!VornaEngine::Object::OperatorBool(selected))
        return false;
    SelectionEventData* data = MakeSharedEventData();
    EventDispatch::Send<SelectionUpdateReceiver>(selected, data);
    return data->IsConsumed();
}

Vector2 StandaloneInputModule::ReadMoveAxes()
{
    Vector2 move{Input::GetAxisRaw(m_HorizontalAxisName.Get()), Input::GetAxisRaw(m_VerticalAxisName.Get())};
    // A pressed axis snaps to its sign; one at 0 stays 0 either way, and the press is not looked up
    // (most frames on a touch screen have no move).
    if (move.x != 0.0f && Input::GetButtonDown(m_HorizontalAxisName.Get()))
        move.x = SignOrZero(move.x);
    if (move.y != 0.0f && Input::GetButtonDown(m_VerticalAxisName.Get()))
        move.y = SignOrZero(move.y);
    return move;
}

// Sends at most one move per call, paced by the repeat settings, and returns whether it was
// consumed. Axes back at rest reset the repeat count, so the next push counts as a first move.
bool StandaloneInputModule::SendNavigationMove()
{
    const float now = Time::GetUnscaledTime();
    const Vector2 move = ReadMoveAxes();
    if (Mathf::NearlyEqual(move.x, 0.0f) && Mathf::NearlyEqual(move.y, 0.0f))
    {
        m_RepeatCount = 0;
        return false;
    }
    // A fresh press skips the timing below, so quick taps are not held to the repeat rate.
    bool allow = Input::GetButtonDown(m_HorizontalAxisName.Get()) || Input::GetButtonDown(m_VerticalAxisName.Get());
    // The dot product is positive when the new move is within 90 degrees of the last one sent:
    // right then up gives 0 and counts as a change of direction.
    const bool similar = move.x * m_LastMoveAxes.x + move.y * m_LastMoveAxes.y > 0.0f;
    // The long delay applies only between the first and second move in a direction. With the
    // constructor's 0.5 s and 10 per second, a direction held from 2.0 s moves at 2.0, just after
    // 2.5, and then about every 0.1 s.
    if (!allow)
        allow = similar && m_RepeatCount == 1 ? now > m_LastActionTime + m_RepeatDelaySeconds : now > m_LastActionTime + 1.0f / m_ActionsPerSecond;
    if (!allow)
        return false;
    MoveEventData* data = MakeMoveEventData(move.x, move.y, kDefaultDeadZone);
    // Input that yields no direction sends nothing and leaves the last action time and axes alone.
    if (data->m_MoveDirection != kNavigateNone)
    {
        EventDispatch::Send<MoveReceiver>(m_OwnerSystem->GetSelectedObject(), data);
        // A turn restarts the series at 1 after the increment, so the new direction waits the long
        // delay before repeating.
        if (!similar)
            m_RepeatCount = 0;
        ++m_RepeatCount;
        m_LastActionTime = now;
        m_LastMoveAxes = move;
    }
    else
        m_RepeatCount = 0;
    return data->IsConsumed();
}

// Submit and cancel share one event data object, and both can be sent in the same frame. The
// result is true if the data ends up consumed.
bool StandaloneInputModule::SendSubmitAndCancel()
{
    if (!VornaEngine::Object::OperatorBool(m_OwnerSystem->GetSelectedObject()))
        return false;
    SelectionEventData* data = MakeSharedEventData();
    if (Input::GetButtonDown(m_SubmitButtonName.Get()))
        EventDispatch::Send<SubmitReceiver>(m_OwnerSystem->GetSelectedObject(), data);
    // The submit may have moved the selection.
    if (Input::GetButtonDown(m_CancelButtonName.Get()))
        EventDispatch::Send<CancelReceiver>(m_OwnerSystem->GetSelectedObject(), data);
    return data->IsConsumed();
}

// Reports whether there are touches at all, not whether one was handled, so a touch that
// HandleEveryTouch skips still keeps the mouse from being read.
bool StandaloneInputModule::HandleTouches()
{
    HandleEveryTouch();
    return Input::GetTouchCount() > 0;
}

// The left button leads: its record gets press, move and drag, and also carries the scroll. Right
// and middle get only press, release and drag, so hover is not processed three times.
void StandaloneInputModule::HandleMouse(int32_t id)
{
    MouseButtonTable& mouse = *ReadMouseState(id);
    MouseButtonFrame* left = mouse.GetSlot(kPointerLeft)->m_ButtonFrame.Get();
    HandleMouseButton(left);
    HandlePointerMove(left->m_ButtonRecord.Get());
    HandlePointerDrag(left->m_ButtonRecord.Get());
    for (const PointerButton button : {kPointerRight, kPointerMiddle})
    {
        MouseButtonFrame* frame = mouse.GetSlot(button)->m_ButtonFrame.Get();
        HandleMouseButton(frame);
        HandlePointerDrag(frame->m_ButtonRecord.Get());
    }
    PointerEventRecord& record = *left->m_ButtonRecord;
    const Vector2 scroll = record.m_ScrollAmount;
    // The squared length covers both directions: a scroll of (0, -1) gives 1 and is sent, while
    // (0, 0) ends here.
    if (Mathf::NearlyEqual(scroll.x * scroll.x + scroll.y * scroll.y, 0.0f))
        return;
    // The search starts at the object under the pointer, so a child without a scroll receiver
    // passes the scroll to an ancestor that has one.
    Managed::Ref<GameObject> target = EventDispatch::FindReceiverObject<ScrollReceiver>(record.m_CurrentHit.m_GameObject.Get());
    EventDispatch::SendUpHierarchy<ScrollReceiver>(target.Get(), &record);
}

// Press is handled before release, so a button that went down and up within one frame still gets
// both, in order.
void StandaloneInputModule::HandleMouseButton(MouseButtonFrame* frame)
{
    PointerEventRecord& record = *frame->m_ButtonRecord;
    if (frame->WasPressed())
        PressPointer(record, false);
    if (!frame->WasReleased())
        return;
    ReleasePointer(record, false);
    GameObject* current = record.m_CurrentHit.m_GameObject.Get();
    // The release keeps the hover, as withExit is false. If the object under the pointer differs
    // from the entered one, the hover is cleared with null first and then entered anew on the
    // current object.
    if (VornaEngine::Object::OperatorNotEquals(current, record.m_EnterTarget.Get()))
    {
        UpdateHoverTargets(&record, nullptr);
        UpdateHoverTargets(&record, current);
    }
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(LegacyInputMode, "VornaEngine.UI", "LegacyInputMode", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<System::ObsoleteAttribute>(Texts::kInputModeObsolete);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(StandaloneInputModule, "VornaEngine.UI", "StandaloneInputModule", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kStandaloneInputModuleMenu);
    VORNA_FIELD(m_LastActionTime);
    VORNA_FIELD(m_LastMoveAxes);
    VORNA_FIELD(m_RepeatCount);
    VORNA_FIELD(m_PrevMousePosition);
    VORNA_FIELD(m_CurMousePosition);
    VORNA_FIELD(m_HorizontalAxisName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_VerticalAxisName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_SubmitButtonName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_CancelButtonName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_ActionsPerSecond).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_RepeatDelaySeconds).Attribute<VornaEngine::SerializeField>();
    // The second attribute names the key under which stored data may still hold this flag.
    VORNA_FIELD(m_ForceActivation).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_AllowActivationOnMobileDevice");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_HorizontalAxisName", GetHorizontalAxisName);
    VORNA_NAMED_METHOD("set_HorizontalAxisName", SetHorizontalAxisName);
    VORNA_NAMED_METHOD("get_VerticalAxisName", GetVerticalAxisName);
    VORNA_NAMED_METHOD("set_VerticalAxisName", SetVerticalAxisName);
    VORNA_NAMED_METHOD("get_SubmitButtonName", GetSubmitButtonName);
    VORNA_NAMED_METHOD("set_SubmitButtonName", SetSubmitButtonName);
    VORNA_NAMED_METHOD("get_CancelButtonName", GetCancelButtonName);
    VORNA_NAMED_METHOD("set_CancelButtonName", SetCancelButtonName);
    VORNA_NAMED_METHOD("get_ActionsPerSecond", GetActionsPerSecond);
    VORNA_NAMED_METHOD("set_ActionsPerSecond", SetActionsPerSecond);
    VORNA_NAMED_METHOD("get_RepeatDelaySeconds", GetRepeatDelaySeconds);
    VORNA_NAMED_METHOD("set_RepeatDelaySeconds", SetRepeatDelaySeconds);
    VORNA_NAMED_METHOD("get_forceModuleActive", GetForceModuleActive);
    VORNA_NAMED_METHOD("set_forceModuleActive", SetForceModuleActive);
    // The obsolete property pair uses the same accessors as forceModuleActive, so either name
    // reads and writes one flag.
    VORNA_NAMED_METHOD("get_allowActivationOnMobileDevice", GetForceModuleActive).Attribute<System::ObsoleteAttribute>(Texts::kMobileActivationObsolete);
    VORNA_NAMED_METHOD("set_allowActivationOnMobileDevice", SetForceModuleActive).Attribute<System::ObsoleteAttribute>(Texts::kMobileActivationObsolete);
    VORNA_NAMED_METHOD("get_LegacyInputMode", GetLegacyInputMode).Attribute<System::ObsoleteAttribute>(Texts::kInputModeObsolete);
    VORNA_METHOD(PreFrameUpdate).Override();
    VORNA_METHOD(IsUsableHere).Override();
    VORNA_METHOD(WantsActivation).Override();
    VORNA_METHOD(OnModuleActivated).Override();
    VORNA_METHOD(OnModuleDeactivated).Override();
    VORNA_METHOD(RunFrame).Override();
    VORNA_METHOD(SendSelectionUpdate);
    VORNA_METHOD(SendNavigationMove);
    VORNA_METHOD(SendSubmitAndCancel);
    VORNA_METHOD(ReadMoveAxes);
    VORNA_METHOD(HandleTouches);
    VORNA_METHOD(HandleMouse);
    // Gives managed code a second HandleMouse overload beside the one that takes an id.
    VORNA_NAMED_METHOD("HandleMouse", HandleMouseDefault);
    VORNA_METHOD(HandleMouseButton);
VORNA_CLASS_END
