// VornaEngine.UI.PointerInputModuleBase: what pointer input modules share. One pointer record per
// pointer key (the mouse's left, right and middle buttons are -1, -2 and -3; a touch uses its
// finger id), refreshed each frame from a touch or from the mouse with a cast through the event
// system; the mouse buttons' frame states; drag start and drag events; and the clearing of every
// pointer. The concrete modules decide when presses and releases happen.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/UI/Events/InputModuleBase.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"

namespace VornaEngine::UI
{
class PointerInputModuleBase : public InputModuleBase
{
    VORNA_CLASS(PointerInputModuleBase, InputModuleBase)
public:
    static constexpr int32_t kMouseLeftKey = -1;
    static constexpr int32_t kMouseRightKey = -2;
    static constexpr int32_t kMouseMiddleKey = -3;

    enum class ButtonFrameState : int32_t
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3,
    };

    // One mouse button's state this frame and its pointer record.
    class MouseButtonFrame : public System::Object
    {
        VORNA_CLASS(MouseButtonFrame, System::Object)
    public:
        bool WasPressed() const { return m_FrameState == ButtonFrameState::Pressed || m_FrameState == ButtonFrameState::PressedAndReleased; }
        bool WasReleased() const { return m_FrameState == ButtonFrameState::Released || m_FrameState == ButtonFrameState::PressedAndReleased; }
        ButtonFrameState m_FrameState = ButtonFrameState::Pressed;
        Managed::Ref<PointerEventRecord> m_ButtonRecord;
    };

    class MouseButtonSlot : public System::Object
    {
        VORNA_CLASS(MouseButtonSlot, System::Object)
    public:
        void Construct();
        PointerButton m_SlotButton = kPointerLeft;
        Managed::Ref<MouseButtonFrame> m_ButtonFrame;
    };

    class MouseButtonTable : public System::Object
    {
        VORNA_CLASS(MouseButtonTable, System::Object)
    public:
        using SlotList = System::Collections::Generic::List<Managed::Ref<MouseButtonSlot>>;
        void Construct();
        // The button's slot, appended on first use.
        MouseButtonSlot* GetSlot(PointerButton button);
        void SetSlot(PointerButton button, ButtonFrameState state, PointerEventRecord* record);
        Managed::Ref<SlotList> m_Slots;
    };

    using RecordList = System::Collections::Generic::List<Managed::Ref<PointerEventRecord>>;

    void Construct();

    MouseButtonTable* ReadMouseStateDefault() { return ReadMouseState(0); }
    // The left button's record from the mouse (cast included, also while the cursor is locked),
    // the right and middle records mirroring it, and the three buttons' frame states.
    virtual MouseButtonTable* ReadMouseState(int32_t id);
    virtual void HandlePointerMove(PointerEventRecord* record);
    // Drag start and the first drag in one frame; a press elsewhere than the dragged object ends
    // without a click.
    virtual void HandlePointerDrag(PointerEventRecord* record);
    bool IsPointerOverTarget(int32_t pointerKey) override;
    core::string DebugText() override;

    // The key's record; created (and so reported) when absent and create is set, else null.
    PointerEventRecord* FetchPointerRecord(int32_t key, bool create, bool& created);
    void DropPointerRecord(PointerEventRecord* record);
    // The finger's record refreshed from the touch, with the cast's first valid hit.
    PointerEventRecord* TouchToPointerRecord(const Touch& touch, bool& pressed, bool& released);
    static void CopyPointerState(PointerEventRecord* from, PointerEventRecord* to);
    static ButtonFrameState FrameStateOfMouseButton(int32_t button);
    PointerEventRecord* LastPointerRecord(int32_t key);
    static bool DragDistanceReached(Vector2 pressPosition, Vector2 position, float threshold, bool apply);
    // Every hovered object gets pointer-exit, every record goes, nothing stays selected.
    void ResetPointersAndSelection();
    // A press keeps the selection only when it lands on the selected object's select receiver.
    void ClearSelectionIfPressedElsewhere(GameObject* pressed, PointerEventRecord* record);

    Managed::Ref<RecordList> m_PointerRecords;
    Managed::Ref<MouseButtonTable> m_Mouse;

protected:
    // Two presses of one object less than this apart count on in the click series.
    static constexpr float kClickSeriesGap = 0.3f;

    // The record's cast through the event system and its first valid hit.
    void CastFor(PointerEventRecord* record);
    // A press: click eligibility and drag state reset, the selection cleared when pressed
    // elsewhere, (withHover: the hovered object entered,) the press sent up the hierarchy (or
    // the click receiver taken as pressed), the click series counted, the drag target prepared.
    void PressPointer(PointerEventRecord& record, bool withHover);
    // A release: release to the pressed object, then click or drop, then drag end; (withExit:
    // pointer-exit from the entered object up, which is then forgotten).
    void ReleasePointer(PointerEventRecord& record, bool withExit);
    // A touch's press and release (the touch modules' shared step).
    void HandleTouchPress(PointerEventRecord* record, bool pressed, bool released);
    // Every touch of this frame but those of type 1: refreshed, pressed or released, moved and
    // dragged while held, dropped once released.
    void HandleEveryTouch();
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::PointerInputModuleBase::ButtonFrameState)
