// The per-display state GUI code reads and writes while OnGUI runs (colours, enabled and changed
// flags, keyboard focus, the control-ID owner, the clip stack, the current event), the control-ID
// state all displays share, and the display stack that says which state the GUI calls work on.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/IMGUI/GUIClipState.h"

struct InputEvent;
class GUIOwnerState;
class GUIWindowState;

constexpr int32_t kGUIDisplayCount = 8;

struct GUIControlIDState
{
    int32_t nextID = 1;
    // 0: no control holds the pointer.
    int32_t hotControl = 0;
    // Cleared during repaints where a window lies under the pointer (only it shows hover).
    uint8_t hoverAllowed = 1;
};

class GUIState
{
public:
    GUIState(int32_t displayIndex, GUIControlIDState& ids);
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Outside OnGUI (no owner) a fresh ID from the shared counter on every call.
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf* rect = nullptr);
    // Lets the managed side point the state at its master event, then copies the event into it.
    void SetEvent(const InputEvent& event);
    // The state now works on this record, which it does not own (its own event is freed).
    void SetOwnedEvent(InputEvent* event);
    // The record is going away: a state working on it gets a fresh event of its own.
    void ForgetEvent(const InputEvent* event);
    void BeginOnGUI(GUIOwnerState* ownerState);
    void EndOnGUI();
    // The control after (forward) or before the focused one over the owners in order, wrapping
    // around; 0 when no owner has a focusable control.
    static int32_t CycleKeyboardControl(const std::vector<GUIOwnerState*>& owners, bool forward);

    InputEvent& GetEvent() { return *m_Event; }
    const InputEvent& GetEvent() const { return *m_Event; }
    GUIControlIDState& GetIDs() { return *m_IDs; }
    const GUIControlIDState& GetIDs() const { return *m_IDs; }

    int32_t m_KeyboardControl = 0;
    GUIWindowState* m_Windows = nullptr;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf m_BackgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf m_ContentColor = ColorRGBAf(1, 1, 1, 1);
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_InFocusedWindow = 1;
    GUIOwnerState* m_ObjectState = nullptr;
    GUIClipState m_Clip;
    int32_t m_MouseUsed = 0;
    int32_t m_OnGUIDepth = 0;
    float m_PixelsPerPoint = 1.0f;
    int32_t m_DisplayIndex;

private:
    GUIControlIDState* m_IDs;
    InputEvent* m_Event;
    bool m_OwnsEvent = true;
};

// The event type as a control with this ID sees it (enabled state, pointer inside the clip, hot
// and keyboard control).
int32_t GetEventTypeForControl(const GUIState& state, const InputEvent& event, int32_t controlID);
// The type the Event.type getter answers: a disabled GUI sees only repaint, layout and used.
int32_t GetEventTypeForEnabled(const GUIState& state, const InputEvent& event);

// The eight states, made by the module's initialiser; null before and after it.
void CreateGUIStates();
void DestroyGUIStates();
bool GUIStatesExist();
// The state of the display on top of the display stack (display 0 when empty).
GUIState& GetGUIState();
// A display index outside 0-7 selects display 0's state.
GUIState& GetGUIState(int32_t displayIndex);
GUIControlIDState& GetGUIControlIDState();
void PushGUIDisplay(int32_t displayIndex);
void PopGUIDisplay();
// -1 when the stack is empty.
int32_t PeekGUIDisplay();
// A display index from scripts, brought into 0-7 (others read display 0's records).
inline int32_t ClampGUIDisplayIndex(int32_t displayIndex)
{
    return displayIndex >= 0 && displayIndex < kGUIDisplayCount ? displayIndex : 0;
}
