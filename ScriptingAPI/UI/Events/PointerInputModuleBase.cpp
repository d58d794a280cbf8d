/*
 * Turns mouse and touch input into pointer events. Each finger or mouse button has a record found
 * by key in m_PointerRecords; every frame it gets a new position, movement and raycast hit, and
 * then drives press, hover, drag and release. Touches run the whole path in HandleEveryTouch and
 * lose their record on release. ReadMouseState only fills the records and the button table,
 * leaving the events to its caller. The order matters throughout: the hit must be current before a
 * press, and press state must last until the release events are sent.
 */
#include "ScriptingAPI/UI/Events/PointerInputModuleBase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Cursor.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
void PointerInputModuleBase::MouseButtonSlot::Construct()
{
    m_ButtonFrame = Managed::New<MouseButtonFrame>();
}

void PointerInputModuleBase::MouseButtonTable::Construct()
{
    m_Slots = Managed::New<SlotList>();
}

// Searches the slots and adds one on a miss, so the result is never null. The list holds the
// reference that keeps the returned pointer valid.
PointerInputModuleBase::MouseButtonSlot* PointerInputModuleBase::MouseButtonTable::GetSlot(PointerButton button)
{
    for (int32_t i = 0; i < m_Slots->GetCount(); ++i)
        if ((*m_Slots)[i]->m_SlotButton == button)
            return (*m_Slots)[i].Get();
    Managed::Ref<MouseButtonSlot> slot = Managed::New<MouseButtonSlot>();
    slot->m_SlotButton = button;
    m_Slots->Add(slot);
    return slot.Get();
}

void PointerInputModuleBase::MouseButtonTable::SetSlot(PointerButton button, ButtonFrameState state, PointerEventRecord* record)
{
    // The slot's frame object is reused, so a caller still holding it sees the new state.
    MouseButtonFrame& frame = *GetSlot(button)->m_ButtonFrame;
    frame.m_FrameState = state;
    frame.m_ButtonRecord = record;
}

void PointerInputModuleBase::Construct()
{
    InputModuleBase::Construct();
    m_PointerRecords = Managed::New<RecordList>();
    m_Mouse = Managed::New<MouseButtonTable>();
}

// Finds the record by key, or makes one if asked to. The created flag is true only for a new
// record, and null is returned only when create is false. The list owns the record, so the pointer
// must not be used after DropPointerRecord.
PointerEventRecord* PointerInputModuleBase::FetchPointerRecord(int32_t key, bool create, bool& created)
{
    created = false;
    for (int32_t i = 0; i < m_PointerRecords->GetCount(); ++i)
        if ((*m_PointerRecords)[i]->m_PointerKey == key)
            return (*m_PointerRecords)[i].Get();
    if (!create)
        return nullptr;
    Managed::Ref<PointerEventRecord> record = PointerEventRecord::Make(m_OwnerSystem.Get());
    record->m_PointerKey = key;
    m_PointerRecords->Add(record);
    created = true;
    return record.Get();
}

void PointerInputModuleBase::DropPointerRecord(PointerEventRecord* record)
{
    // The match is by key, not by identity. Returning at once also keeps the loop from running on
    // with shifted indices.
    for (int32_t i = 0; i < m_PointerRecords->GetCount(); ++i)
        if ((*m_PointerRecords)[i]->m_PointerKey == record->m_PointerKey)
        {
            m_PointerRecords->RemoveAt(i);
            return;
        }
}

// Stores the first valid hit under the pointer in the record, or an empty result so that no hit
// from an earlier frame remains. A module without a live event system raises the null-reference
// error.
void PointerInputModuleBase::CastFor(PointerEventRecord* record)
{
    if (!VornaEngine::Object::OperatorBool(m_OwnerSystem.Get()))
        Managed::ThrowNullReference();
    m_OwnerSystem->CastAll(record, m_HitCache.Get());
    // Copied in place: a pointer that stays on the same object and raycaster keeps their
    // references as they are, where a returned copy took two and the assignment dropped two.
    if (const RaycastResult* hit = FindFirstValidHit(m_HitCache.Get()))
        record->m_CurrentHit = *hit;
    else
        record->m_CurrentHit = RaycastResult{};
    // The hit points into this list, so it may be cleared only after the copy. Clearing also keeps
    // these hits out of the next pointer's cast.
    m_HitCache->Clear();
}

PointerEventRecord* PointerInputModuleBase::TouchToPointerRecord(const Touch& touch, bool& pressed, bool& released)
{
    bool created = false;
    PointerEventRecord* record = FetchPointerRecord(touch.m_FingerId, true, created);
    record->ClearConsumed();
    // A finger without a record counts as pressed whatever its phase, so a touch first seen midway
    // still starts with a press.
    pressed = created || touch.m_Phase == TouchPhase::kBegan;
    released = touch.m_Phase == TouchPhase::kCanceled || touch.m_Phase == TouchPhase::kEnded;
    if (created)
        record->m_ScreenPosition = touch.m_Position;
    // The movement must be taken before the stored position is replaced: from (100, 200) to (103,
    // 204) it is (3, 4). A press starts with no movement.
    record->m_MoveDelta = pressed ? Vector2{0.0f, 0.0f} : touch.m_Position - record->m_ScreenPosition;
    record->m_ScreenPosition = touch.m_Position;
    record->m_PointerButton = kPointerLeft;
    // The cast comes last because it needs the new position, and the caller's press and hover
    // steps need its hit.
    CastFor(record);
    return record;
}

// Copies only what the mouse buttons share. Press, click and drag state stay with each record, so
// one button can drag while another clicks.
void PointerInputModuleBase::CopyPointerState(PointerEventRecord* from, PointerEventRecord* to)
{
    to->m_ScreenPosition = from->m_ScreenPosition;
    to->m_MoveDelta = from->m_MoveDelta;
    to->m_ScrollAmount = from->m_ScrollAmount;
    to->m_CurrentHit = from->m_CurrentHit;
    to->m_EnterTarget = from->m_EnterTarget;
}

PointerInputModuleBase::ButtonFrameState PointerInputModuleBase::FrameStateOfMouseButton(int32_t button)
{
    const bool down = Input::GetMouseButtonDown(button), up = Input::GetMouseButtonUp(button);
    // Both can happen within one frame; a state of its own keeps such a quick click from losing
    // its press or its release.
    if (down && up)
        return ButtonFrameState::PressedAndReleased;
    return down ? ButtonFrameState::Pressed : (up ? ButtonFrameState::Released : ButtonFrameState::NotChanged);
}

// Reads the mouse into the left button's record, casts once, and copies the result to the right
// and middle records. The returned table belongs to the module and is overwritten by the next
// call.
PointerInputModuleBase::MouseButtonTable* PointerInputModuleBase::ReadMouseState(int32_t)
{
    bool created = false;
    PointerEventRecord* left = FetchPointerRecord(kMouseLeftKey, true, created);
    left->ClearConsumed();
    const Vector3 mouse = Input::GetMousePosition();
    const Vector2 position{mouse.x, mouse.y};
    // A new record starts at the mouse's position, so its first movement is zero instead of a jump
    // from the origin.
    if (created)
        left->m_ScreenPosition = position;
    // In lock state 1 the real position is ignored. The zero movement makes IsMoving false, so
    // HandlePointerDrag does nothing.
    if (Cursor::GetLockState() == 1)
    {
        left->m_ScreenPosition = Vector2{-1.0f, -1.0f};
        left->m_MoveDelta = Vector2{0.0f, 0.0f};
    }
    else
    {
        left->m_MoveDelta = position - left->m_ScreenPosition;
        left->m_ScreenPosition = position;
    }
    left->m_ScrollAmount = Input::GetMouseScrollDelta();
    left->m_PointerButton = kPointerLeft;
    // This must precede the copies below, which pass the hit on to the other two buttons.
    CastFor(left);
    PointerEventRecord* right = FetchPointerRecord(kMouseRightKey, true, created);
    CopyPointerState(left, right);
    right->m_PointerButton = kPointerRight;
    PointerEventRecord* middle = FetchPointerRecord(kMouseMiddleKey, true, created);
    CopyPointerState(left, middle);
    middle->m_PointerButton = kPointerMiddle;
    m_Mouse->SetSlot(kPointerLeft, FrameStateOfMouseButton(0), left);
    m_Mouse->SetSlot(kPointerRight, FrameStateOfMouseButton(1), right);
    m_Mouse->SetSlot(kPointerMiddle, FrameStateOfMouseButton(2), middle);
    return m_Mouse.Get();
}

// Never creates a record: an unknown key gives null.
PointerEventRecord* PointerInputModuleBase::LastPointerRecord(int32_t key)
{
    bool created = false;
    return FetchPointerRecord(key, false, created);
}

bool PointerInputModuleBase::DragDistanceReached(Vector2 pressPosition, Vector2 position, float threshold, bool apply)
{
    if (!apply)
        return true;
    const Vector2 d = pressPosition - position;
    // Compares squares to avoid a root, and reaching the threshold exactly is enough: a threshold
    // of 10 and an offset of (6, 8) give 100 >= 100, which is true.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModuleBase::HandlePointerMove(PointerEventRecord* record)
{
    UpdateHoverTargets(record, record->m_CurrentHit.m_GameObject.Get());
}

// Starts a drag once the pointer has moved far enough from its press position, then sends a drag
// event for each further call with movement. The starting call sends both the start and the first
// drag event.
void PointerInputModuleBase::HandlePointerDrag(PointerEventRecord* record)
{
    if (!record->IsMoving())
        return;
    if (VornaEngine::Object::OperatorBool(record->m_DragTarget.Get()) && !record->m_IsDragging &&
        DragDistanceReached(record->m_PressScreenPosition, record->m_ScreenPosition, float(m_OwnerSystem->GetDragStartDistance()),
                            record->m_ApplyDragDistance))
    {
        // The flag is set after the event, so the receiver still sees m_IsDragging as false.
        EventDispatch::Send<DragStartReceiver>(record->m_DragTarget.Get(), record);
        record->m_IsDragging = true;
    }
    if (!record->m_IsDragging || !VornaEngine::Object::OperatorBool(record->m_DragTarget.Get()))
        return;
    // When another object handles the drag, the pressed one is released and loses its click: a
    // button inside a dragged scroll area is not clicked when the pointer goes up. If both are the
    // same object, the click stays possible.
    if (VornaEngine::Object::OperatorNotEquals(record->GetPressTarget(), record->m_DragTarget.Get()))
    {
        EventDispatch::Send<ReleaseReceiver>(record->GetPressTarget(), record);
        record->m_ClickEligible = false;
        record->SetPressTarget(nullptr);
        record->m_RawPressTarget = nullptr;
    }
    EventDispatch::Send<DragReceiver>(record->m_DragTarget.Get(), record);
}

bool PointerInputModuleBase::IsPointerOverTarget(int32_t pointerKey)
{
    PointerEventRecord* record = LastPointerRecord(pointerKey);
    // True only when the key has a record and that record has entered a live object.
    return record != nullptr && VornaEngine::Object::OperatorBool(record->m_EnterTarget.Get());
}

void PointerInputModuleBase::ResetPointersAndSelection()
{
    SelectionEventData* data = MakeSharedEventData();
    // The exits must be sent before the list is cleared, since each record knows which objects its
    // pointer is over.
    for (int32_t i = 0; i < m_PointerRecords->GetCount(); ++i)
        UpdateHoverTargets((*m_PointerRecords)[i].Get(), nullptr);
    m_PointerRecords->Clear();
    m_OwnerSystem->SelectObject(nullptr, data);
}

// Keeps the selection only if the select receiver found for the pressed object is the selected
// one. Pressing something without such a receiver therefore deselects.
void PointerInputModuleBase::ClearSelectionIfPressedElsewhere(GameObject* pressed, PointerEventRecord* record)
{
    Managed::Ref<GameObject> target = EventDispatch::FindReceiverObject<SelectReceiver>(pressed);
    if (VornaEngine::Object::OperatorNotEquals(target.Get(), m_OwnerSystem->GetSelectedObject()))
        m_OwnerSystem->SelectObject(nullptr, record);
}

// Prepares the record, sends the press and settles who will get the later release, click and drag.
// The fields are reset before any event goes out, so receivers see the state of the new press.
void PointerInputModuleBase::PressPointer(PointerEventRecord& record, bool withHover)
{
    GameObject* current = record.m_CurrentHit.m_GameObject.Get();
    record.m_ClickEligible = true;
    record.m_MoveDelta = Vector2{0.0f, 0.0f};
    record.m_IsDragging = false;
    record.m_ApplyDragDistance = true;
    record.m_PressScreenPosition = record.m_ScreenPosition;
    record.m_PressHit = record.m_CurrentHit;
    ClearSelectionIfPressedElsewhere(current, &record);
    // With withHover set, as for touches, the object under the pointer is entered before it is
    // pressed, because a finger has no hover phase ahead of its press.
    if (withHover && VornaEngine::Object::OperatorNotEquals(record.m_EnterTarget.Get(), current))
    {
        UpdateHoverTargets(&record, current);
        record.m_EnterTarget = current;
    }
    Managed::Ref<GameObject> pressed = EventDispatch::SendUpHierarchy<PressReceiver>(current, &record);
    // An object that handles clicks but not presses still becomes the press target; otherwise
    // ReleasePointer could not match it and it would get no click.
    if (!VornaEngine::Object::OperatorBool(pressed.Get()))
        pressed = EventDispatch::FindReceiverObject<ClickReceiver>(current);
    const float now = Time::GetUnscaledTime();
    // The previous target is still the one from the last release here, so this must run before
    // SetPressTarget. A second press on it within kClickSeriesGap raises the series from 1 to 2; a
    // later one, or one on another object, starts again at 1.
    if (VornaEngine::Object::OperatorEquals(pressed.Get(), record.m_PreviousPressTarget.Get()))
    {
        record.m_ClickSeries = now - record.m_LastClickTime < kClickSeriesGap ? record.m_ClickSeries + 1 : 1;
        record.m_LastClickTime = now;
    }
    else
        record.m_ClickSeries = 1;
    record.SetPressTarget(pressed.Get());
    record.m_RawPressTarget = current;
    record.m_LastClickTime = now;
    // The drag target is fixed at the press and told to prepare at once, before it is known
    // whether the pointer will move.
    record.m_DragTarget = EventDispatch::FindReceiverObject<DragReceiver>(current);
    if (VornaEngine::Object::OperatorBool(record.m_DragTarget.Get()))
        EventDispatch::Send<DragPrepareReceiver>(record.m_DragTarget.Get(), &record);
}

// Sends the release, then a click or a drop, then the end of the drag, and lastly the exit if
// asked for. The fields are cleared between these steps only once no later event needs them.
void PointerInputModuleBase::ReleasePointer(PointerEventRecord& record, bool withExit)
{
    GameObject* current = record.m_CurrentHit.m_GameObject.Get();
    EventDispatch::Send<ReleaseReceiver>(record.GetPressTarget(), &record);
    Managed::Ref<GameObject> clicked = EventDispatch::FindReceiverObject<ClickReceiver>(current);
    // Read once, so the drop and the drag end are decided by the same answer.
    const bool dragged = VornaEngine::Object::OperatorBool(record.m_DragTarget.Get()) && record.m_IsDragging;
    // A click needs the click receiver under the pointer to be the press target. Pressing A and
    // releasing over B gives no click, but a drop on B if a drag was running. A click excludes the
    // drop, though not the drag end.
    if (VornaEngine::Object::OperatorEquals(record.GetPressTarget(), clicked.Get()) && record.m_ClickEligible)
        EventDispatch::Send<ClickReceiver>(record.GetPressTarget(), &record);
    else if (dragged)
        EventDispatch::SendUpHierarchy<DropReceiver>(current, &record);
    record.m_ClickEligible = false;
    record.SetPressTarget(nullptr);
    record.m_RawPressTarget = nullptr;
    // The press state is already cleared here, but m_DragTarget and m_IsDragging are still set for
    // the receiver and reset right after.
    if (dragged)
        EventDispatch::Send<DragEndReceiver>(record.m_DragTarget.Get(), &record);
    record.m_IsDragging = false;
    record.m_DragTarget = nullptr;
    if (!withExit)
        return;
    // A lifted finger is no longer over anything, so its hover ends with the release.
    EventDispatch::SendUpHierarchy<PointerExitReceiver>(record.m_EnterTarget.Get(), &record);
    record.m_EnterTarget = nullptr;
}

// Both flags can be true for a tap that begins and ends in one frame; the press must then come
// first, as the release relies on the targets it sets.
void PointerInputModuleBase::HandleTouchPress(PointerEventRecord* record, bool pressed, bool released)
{
    if (pressed)
        PressPointer(*record, true);
    if (released)
        ReleasePointer(*record, true);
}

void PointerInputModuleBase::HandleEveryTouch()
{
    for (int32_t i = 0; i < Input::GetTouchCount(); ++i)
    {
        const Touch touch = Input::GetTouch(i);
        // Touches of type 1 are passed over: they get no record and send no events.
        if (touch.m_Type == 1)
            continue;
        bool pressed = false, released = false;
        PointerEventRecord* record = TouchToPointerRecord(touch, pressed, released);
        HandleTouchPress(record, pressed, released);
        // Dropped only after its release events are sent. The record may be gone afterwards, so
        // the hover and drag steps are skipped; the same finger id later starts with a new record.
        if (released)
        {
            DropPointerRecord(record);
            continue;
        }
        // The hover is updated first, so drag receivers find the entered object up to date.
        HandlePointerMove(record);
        HandlePointerDrag(record);
    }
}

core::string PointerInputModuleBase::DebugText()
{
    core::string text = Texts::kPointerModuleLabel;
    text += GetClass().GetName();
    text += "\n\n";
    for (int32_t i = 0; i < m_PointerRecords->GetCount(); ++i)
        if (PointerEventRecord* record = (*m_PointerRecords)[i].Get())
        {
            text += Texts::kPointerLabel;
            text += std::to_string(record->m_PointerKey).c_str();
            text += "\n";
            text += record->DebugText();
            text += "\n";
        }
    return text;
}
}

using namespace VornaEngine::UI;
using ModuleBase = VornaEngine::UI::PointerInputModuleBase;

// The nested types have an empty namespace and are tied to the module by VORNA_NESTED_IN.
VORNA_VALUE_TYPE_BEGIN(ModuleBase::ButtonFrameState, "", "ButtonFrameState", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(PointerInputModuleBase);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ModuleBase::MouseButtonFrame, "", "MouseButtonFrame", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(PointerInputModuleBase);
    VORNA_FIELD(m_FrameState);
    VORNA_FIELD(m_ButtonRecord);
    VORNA_METHOD(WasPressed);
    VORNA_METHOD(WasReleased);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ModuleBase::MouseButtonSlot, "", "MouseButtonSlot", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(PointerInputModuleBase);
    VORNA_FIELD(m_SlotButton);
    VORNA_FIELD(m_ButtonFrame);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ModuleBase::MouseButtonTable, "", "MouseButtonTable", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(PointerInputModuleBase);
    VORNA_FIELD(m_Slots);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(GetSlot);
    VORNA_METHOD(SetSlot);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PointerInputModuleBase, "VornaEngine.UI", "PointerInputModuleBase", GetUIAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_FIELD(m_PointerRecords);
    VORNA_FIELD(m_Mouse);
    VORNA_CONSTRUCTOR(Construct);
    // Both methods are registered under the name ReadMouseState, so managed code sees two
    // overloads.
    VORNA_NAMED_METHOD("ReadMouseState", ReadMouseStateDefault).Virtual();
    VORNA_METHOD(ReadMouseState).Virtual();
    VORNA_METHOD(HandlePointerMove).Virtual();
    VORNA_METHOD(HandlePointerDrag).Virtual();
    VORNA_METHOD(IsPointerOverTarget).Override();
    VORNA_METHOD(FetchPointerRecord);
    VORNA_METHOD(DropPointerRecord);
    VORNA_METHOD(TouchToPointerRecord);
    VORNA_METHOD(CopyPointerState);
    VORNA_METHOD(FrameStateOfMouseButton);
    VORNA_METHOD(LastPointerRecord);
    VORNA_METHOD(DragDistanceReached);
    VORNA_METHOD(ResetPointersAndSelection);
    VORNA_METHOD(ClearSelectionIfPressedElsewhere);
    VORNA_METHOD(HandleTouchPress);
VORNA_CLASS_END
